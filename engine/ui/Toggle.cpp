/*
 * Flips an on/off value on a click and keeps the graphic's visibility in step. A release inside
 * goes through click() to setIsOn(), which alone runs the handlers.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    // Value and graphic change before the handlers run, so they see the new state.
    isOn = on;
    showGraphic();
    onValueChanged.invoke(isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic && graphic->activeSelf() != isOn) graphic->setActive(isOn);
}

void Toggle::pointerUp(Vec2 p, bool inside) {
    PointerTarget::pointerUp(p, inside);
    if (inside) click();
}

void Toggle::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    world().system<UiSystem>().notifyPress();
    setIsOn(!isOn);
}

REGISTER_COMPONENT(Toggle) { t.method("SetIsOn", &Toggle::setIsOn); }

}  // namespace engine::ui
