/*
 * Shows the value by moving the fill's anchors, so 0.25 covers the left quarter of its parent at
 * any size.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace engine::ui {

void Slider::setValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    applyFill();
}

void Slider::applyFill() {
    // Clamped again because value is public and can be set without setValue().
    value = std::clamp(value, 0.0f, 1.0f);
    if (!fillRect) return;
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {value, 1};
    fillRect->anchoredPosition = {0, 0};
    fillRect->sizeDelta = {0, 0};
}

REGISTER_COMPONENT(Slider) { t.method("SetValue", &Slider::setValue); }

}  // namespace engine::ui
