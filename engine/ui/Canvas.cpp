/*
 * Keeps the canvas listed with the world's UiSystem while it is enabled, and works out its scale
 * from a CanvasScaler on the same object.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::awake() { world().system<UiSystem>(); }

void Canvas::onEnable() {
    // Taken before addCanvas(), so the UiSystem is handed a canvas that already has its new
    // serial.
    enableSerial_ = world().nextSerial();
    world().system<UiSystem>().addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

float Canvas::scaleFactor() const {
    const CanvasScaler* s = object().getComponent<CanvasScaler>();
    return s ? s->scaleFor(world().system<Screen>().size) : 1.0f;
}

REGISTER_COMPONENT(Canvas) {}

}  // namespace engine::ui
