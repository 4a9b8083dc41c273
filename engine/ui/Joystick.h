#pragma once
// An on-screen stick: while dragged it gives a direction, each axis from -1 to 1
// (the length is at most 1), and 0 when let go. The handle follows the finger within
// the background's circle. Floating: the background jumps to where the press lands
// inside the joystick's own rectangle (a wide touch zone).
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Joystick : public PointerTarget {
public:
    Ref<RectTransform> background;  // the circle; none: the joystick's own rectangle
    Ref<RectTransform> handle;      // a child of the background, anchored at its centre
    float handleRange = 1;
    float deadZone = 0;
    bool floating = false;

    template <class F>
    void fields(F& f) {
        f("background", background);
        f("handle", handle);
        f("handleRange", handleRange);
        f("deadZone", deadZone);
        f("floating", floating);
        f("interactable", interactable);
    }

    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    Vec2 direction() const;
    // Held by keys or a game controller, added to the finger's direction until changed.
    void hold(Vec2 direction) { held_ = direction; }

    void pointerDown(Vec2 p) override;
    void pointerDrag(Vec2 p) override;
    void pointerUp(Vec2 p, bool inside) override;
    void onDisable() override;
    void cancelPress() override;
    // Steering is part of holding the level: the press runs too.
    bool forLevel() const override { return true; }
    Vec4 pressedTint() const override { return {1, 1, 1, 1}; }

private:
    void follow(Vec2 p);
    void reset();

    Vec2 input_{0, 0};
    Vec2 held_{0, 0};
    Vec2 centre_{0, 0};   // screen pixels
    float radius_ = 1;    // screen pixels
    float radiusUnits_ = 1;
};

}  // namespace engine::ui
