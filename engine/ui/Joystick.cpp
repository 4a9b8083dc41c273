/*
 * Turns a held pointer into a direction. pointerDown() measures the circle's centre and radius in
 * screen pixels, and follow() reuses them for each drag; release, cancel and disable all end in
 * reset(). Finger and held input are stored apart and added in direction(), so reset() leaves held
 * input in force.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace engine::ui {

void Joystick::pointerDown(Vec2 p) {
    PointerTarget::pointerDown(p);
    if (background) {
        const UiRect& r = background->rect();
        radiusUnits_ = std::max(1.0f, std::min(r.size().x, r.size().y) * 0.5f);
        radius_ = radiusUnits_ * background->screenScale();
        centre_ = background->rectToScreen(r.center());
        if (floating) {
            // Move the circle so its centre lands under the finger.
            const Vec2 here = background->screenToRect(p);
            background->anchoredPosition += here - r.center();
            // background->rect() still holds the last layout, so the centre comes from the finger.
            centre_ = p;
        }
    } else {
        const UiRect& r = node_.rect;
        radiusUnits_ = std::max(1.0f, std::min(r.size().x, r.size().y) * 0.5f);
        radius_ = radiusUnits_ * std::min(node_.scale.x, node_.scale.y);
        centre_ = node_.toScreenPoint(r.center());
    }
    follow(p);
}

void Joystick::pointerDrag(Vec2 p) {
    if (pressed_) follow(p);
}

void Joystick::pointerUp(Vec2 p, bool inside) {
    PointerTarget::pointerUp(p, inside);
    reset();
}

void Joystick::onDisable() {
    pressed_ = false;
    reset();
}

void Joystick::cancelPress() {
    PointerTarget::cancelPress();
    reset();
}

void Joystick::follow(Vec2 p) {
    Vec2 d = (p - centre_) / std::max(radius_, 1e-3f);
    const float len = glm::length(d);
    // With radius 100, a finger 150 pixels right gives (1.5, 0), cut to (1, 0); at 50 pixels it
    // stays (0.5, 0).
    if (len > 1) d /= len;
    if (len < deadZone) d = {0, 0};
    input_ = {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
    if (handle) handle->anchoredPosition = input_ * radiusUnits_ * handleRange;
}

Vec2 Joystick::direction() const {
    const Vec2 d = input_ + held_;
    return {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
}

void Joystick::reset() {
    input_ = {0, 0};
    if (handle) handle->anchoredPosition = {0, 0};
}

REGISTER_COMPONENT(Joystick) {}

}  // namespace engine::ui
