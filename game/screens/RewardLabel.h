#pragma once
// The win screen's reward figure: the level's real reward ("+" and the base per level),
// five times that once the rewarded advertisement has paid.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"
#include "game/screens/WinScene.h"

class RewardLabel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> label;
    engine::Ref<WinScene> winScene;

    template <class F>
    void fields(F& f) {
        f("label", label);
        f("winScene", winScene);
    }

    void start() override { update(); }
    void update() override;
};
