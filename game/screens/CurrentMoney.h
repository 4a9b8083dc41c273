#pragma once
// A balance label: shows the player's money and refreshes it a few times a second,
// wherever a scene places it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class CurrentMoney : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txtCurrentMoney;
    float timeSinceLastCalled = 0;
    float delay = 0.1f;

    template <class F>
    void fields(F& f) {
        f("txtCurrentMoney", txtCurrentMoney);
        f("timeSinceLastCalled", timeSinceLastCalled);
        f("delay", delay);
    }

    void start() override;
    void update() override;

private:
    void Show();
};
