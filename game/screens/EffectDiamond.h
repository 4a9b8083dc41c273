#pragma once
// The win screen's flying reward: the six diamonds take off together, each carrying
// an equal share of the amount, and report their arrivals.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class EffectDiamond : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> arrayDiamond;
    int numPerDiamond = 0;
    engine::Ref<engine::Object> textDiamond;

    template <class F>
    void fields(F& f) {
        f("arrayDiamond", arrayDiamond);
        f("numPerDiamond", numPerDiamond);
        f("textDiamond", textDiamond);
    }

    void start() override;
    void StartEffect();
    void ShowDiamondFly();
    void SetOnCompleteJump(std::function<void(int)> callback);
};
