#pragma once
// The win screen. Continue goes on to the next level (the level was advanced at the win).
#include "engine/core/Component.h"

class WinScene : public engine::Component {
public:
    bool isClicked = false;

    template <class F>
    void fields(F& f) {
        f("isClicked", isClicked);
    }

    void OnClickContinue();
};
