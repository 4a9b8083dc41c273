#pragma once
// A button: a press and release on it runs onClick (scene bindings, then code
// handlers). Looks pressed (darker, slightly smaller) while held.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public PointerTarget {
public:
    UiEvent<> onClick;

    template <class F>
    void fields(F& f) {
        f("interactable", interactable);
        f("onClick", onClick);
    }

    void pointerUp(Vec2 p, bool inside) override;
    void click() override;
    bool clickable() const override { return true; }
    float pressedScale() const override { return 0.95f; }
};

}  // namespace engine::ui
