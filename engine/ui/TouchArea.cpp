/*
 * Forwards presses, releases and cancels to its events, and is registered with the UiSystem only
 * while enabled.
 */
#include "engine/ui/TouchArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void TouchArea::onEnable() { world().system<UiSystem>().addTouchArea(*this); }

void TouchArea::onDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->removeTouchArea(*this);
}

void TouchArea::pointerDown(Vec2 p) {
    PointerTarget::pointerDown(p);
    onPointerDown.invoke();
}

// A release anywhere ends the press that began here.
void TouchArea::pointerUp(Vec2 p, bool inside) {
    PointerTarget::pointerUp(p, inside);
    onPointerUp.invoke();
}

void TouchArea::cancelPress() {
    // Read first, since the base call may clear the flag; a cancel with no press under way must
    // not fire the event.
    const bool wasPressed = pressed_;
    PointerTarget::cancelPress();
    if (wasPressed) onPointerCancel.invoke();
}

REGISTER_COMPONENT(TouchArea) {}

}  // namespace engine::ui
