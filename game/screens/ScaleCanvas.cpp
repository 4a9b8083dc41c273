/*
 * Decides once, at awake, which screen side the canvas scaler follows; a later size change needs
 * another Apply call.
 */
#include "game/screens/ScaleCanvas.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

REGISTER_COMPONENT(ScaleCanvas) {}

void ScaleCanvas::awake() {
    if (!canvasScaler) canvasScaler = object().getComponent<engine::ui::CanvasScaler>();
    const engine::Vec2 screen = world().system<engine::Screen>().size;
    Apply(screen.x, screen.y);
}

void ScaleCanvas::Apply(float width, float height) {
    if (!canvasScaler) return;
    const float x = baseAspectRatio.x, y = baseAspectRatio.y;
    if (x > y) {
        const float a = std::max(width, height), b = std::min(width, height);
        // Compares the ratios by cross-multiplying: base 16x9 on 2400x1080 gives 21600 > 17280, so
        // height is matched, while 1920x1080 ties at 17280 and changes nothing.
        if (y * a > x * b) canvasScaler->matchWidthOrHeight = 1;
    } else if (x < y) {
        const float a = std::min(width, height), b = std::max(width, height);
        // The portrait mirror: base 9x16 on 1080x2400 gives 17280 < 21600, so width is matched. A
        // square base enters neither branch.
        if (y * a < x * b) canvasScaler->matchWidthOrHeight = 0;
    }
}
