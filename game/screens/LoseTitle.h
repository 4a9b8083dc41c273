#pragma once
// The lose screen's headline and the line under it, told by how the level was lost
// (GameManager.loseCause): caught in a heist, shot, out of time, blown up, or cut.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"
#include "game/core/LoseCause.h"

class LoseTitle : public engine::Component {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> subtitle;

    template <class F>
    void fields(F& f) {
        f("title", title);
        f("subtitle", subtitle);
    }

    void start() override;

    struct Words {
        const char* title;
        const char* subtitle;
    };
    static Words For(LoseCause cause);
};
