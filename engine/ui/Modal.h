#pragma once
// Marks a panel that takes the whole screen while it is shown (the shop, the settings,
// a notice, an advertisement): presses go to its own controls or to nothing, never to
// what lies behind it, and the level gets none. The UI closes a press the level or a
// level control held when such a panel opens. When the scene changes while it is
// shown, `onSceneChange` runs (bound to the panel's own close); a panel with nothing
// bound stays open across the change. `onBack` is its close for the back key (Esc).
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Modal : public Component {
public:
    UiEvent<> onSceneChange;
    UiEvent<> onBack;

    template <class F>
    void fields(F& f) {
        f("onSceneChange", onSceneChange);
        f("onBack", onBack);
    }
};

}  // namespace engine::ui
