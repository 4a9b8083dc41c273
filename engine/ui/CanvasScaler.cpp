/*
 * Blends the width and height ratios as logarithms, so a screen twice as wide and half as high
 * gives 1 at match 0.5.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine::ui {

float CanvasScaler::scaleFor(Vec2 screen, Vec2 reference, float match) {
    // A zero or negative size has no usable ratio or logarithm.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float lw = std::log(screen.x / reference.x);
    const float lh = std::log(screen.y / reference.y);
    return std::exp(lw + (lh - lw) * m);
}

REGISTER_COMPONENT(CanvasScaler) {}

}  // namespace engine::ui
