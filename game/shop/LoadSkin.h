#pragma once
// Dresses a level character in the worn skin: the character carries one model per skin,
// named like the skin, and shows the worn one, at scene start and when the shop closes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

class LoadSkin : public engine::Component {
public:
    engine::Ref<engine::Object> currentSkin;
    std::vector<engine::Ref<engine::Object>> listSkins;

    template <class F>
    void fields(F& f) {
        f("currentSkin", currentSkin);
        f("listSkins", listSkins);
    }

    void start() override { LoadCurrentSkin(); }

    void LoadCurrentSkin();
};
