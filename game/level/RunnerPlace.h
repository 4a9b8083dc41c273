#pragma once
// Where an element of the level display sits on runner levels, when the heist levels'
// place would cover the crowd of runners (the play prompt, the first hint's line):
// its rectangle's anchors and position there, set each time it is shown.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RunnerPlace : public engine::Component {
public:
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 anchoredPosition{0, 0};

    template <class F>
    void fields(F& f) {
        f("anchorMin", anchorMin);
        f("anchorMax", anchorMax);
        f("anchoredPosition", anchoredPosition);
    }

    void onEnable() override;
};
