#pragma once
// The base of what takes the pointer: controls (buttons, toggles, lists, sliders,
// the joystick) and touch areas. A press that lands on it captures the pointer until
// the release. Not interactable: it still catches presses but does nothing.
#include "engine/core/Component.h"
#include "engine/ui/UiNode.h"

namespace engine::ui {

class PointerTarget : public Component {
public:
    bool interactable = true;

    virtual void pointerDown(Vec2) { pressed_ = true; }
    virtual void pointerDrag(Vec2) {}
    // `inside`: the release is on the element.
    virtual void pointerUp(Vec2, bool) { pressed_ = false; }
    // A scripted click by name: what a press and release on it would do.
    virtual void click() {}
    // The element may be pressed by name (Button, Toggle).
    virtual bool clickable() const { return false; }
    // Draw look while pressed: colour factor and size factor.
    virtual Vec4 pressedTint() const { return {0.78f, 0.78f, 0.78f, 1}; }
    virtual float pressedScale() const { return 1; }

    bool pressed() const { return pressed_; }
    // Covers the whole screen, whatever its rectangle.
    virtual bool fullScreen() const { return false; }
    // A press on it is also the level's press (the level's touch area, the joystick).
    virtual bool forLevel() const { return false; }

    // The element as last laid out (UiSystem).
    const UiNode& node() const { return node_; }
    void setNode(const UiNode& n) { node_ = n; }
    // Lets go without a release (the element went away, or a panel took the screen).
    virtual void cancelPress() { pressed_ = false; }

protected:
    bool pressed_ = false;
    UiNode node_;
};

}  // namespace engine::ui
