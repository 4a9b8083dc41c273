#pragma once
// A choice of the win screen (Continue, Reward): once a choice is made the screen
// ignores both, so both are drawn idle instead of still offering "CLAIM x5".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/screens/WinScene.h"

class ChoiceButton : public engine::Component {
public:
    engine::Ref<WinScene> winScene;

    template <class F>
    void fields(F& f) {
        f("winScene", winScene);
    }

    void update() override;
};
