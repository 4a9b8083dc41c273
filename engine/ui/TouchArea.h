#pragma once
// Where presses that no control takes end up: the whole screen (default) or its
// element's rectangle. On a UI element it sits in the draw order like any control;
// elsewhere it is behind every canvas. A press taken away without a release (a panel
// opened over it) ends in `onPointerCancel`, never in `onPointerUp`.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class TouchArea : public PointerTarget {
public:
    bool isFullScreen = true;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    UiEvent<> onPointerCancel;

    template <class F>
    void fields(F& f) {
        f("fullScreen", isFullScreen);
        f("interactable", interactable);
        f("onPointerDown", onPointerDown);
        f("onPointerUp", onPointerUp);
        f("onPointerCancel", onPointerCancel);
    }

    void onEnable() override;
    void onDisable() override;
    void pointerDown(Vec2 p) override;
    void pointerUp(Vec2 p, bool inside) override;
    void cancelPress() override;
    bool fullScreen() const override { return isFullScreen; }
    bool forLevel() const override { return true; }
    Vec4 pressedTint() const override { return {1, 1, 1, 1}; }
};

}  // namespace engine::ui
