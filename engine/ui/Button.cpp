/*
 * Turns a release inside the button, or a scripted click, into one notifyPress() and then onClick,
 * unless it is inactive or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Button::pointerUp(Vec2 p, bool inside) {
    PointerTarget::pointerUp(p, inside);
    if (inside) click();
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    world().system<UiSystem>().notifyPress();
    onClick.invoke();
}

REGISTER_COMPONENT(Button) {}

}  // namespace engine::ui
