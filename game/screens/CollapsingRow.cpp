/*
 * Shifts elements and resizes a panel as its row is hidden or shown.
 */
#include "game/screens/CollapsingRow.h"

#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(CollapsingRow) {}

void CollapsingRow::start() { lateUpdate(); }

void CollapsingRow::lateUpdate() {
    const float shift = row && !row->activeSelf() ? height : 0;
    // Only the change is applied: with height 100, hiding gives 100, later frames 0, showing again
    // -100.
    const float step = shift - applied_;
    if (step == 0) return;
    applied_ = shift;
    for (const auto& r : below)
        if (r) r->anchoredPosition.y += step;
    if (auto* panel = object().getComponent<engine::ui::RectTransform>()) panel->sizeDelta.y -= step;
}
