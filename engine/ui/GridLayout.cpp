/*
 * Puts each active child that has a RectTransform into the next grid cell, overwriting its
 * anchors, pivot, size and position on every pass.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

REGISTER_COMPONENT(GridLayout) {}

void GridLayout::arrange() {
    const int cols = std::max(1, columns);
    int slot = 0;
    for (const auto& child : object().children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->getComponent<RectTransform>();
        if (!rt) continue;
        // Skipped children use no slot, so they leave no gap. With 4 columns, slot 5 is column 1,
        // row 1.
        const int col = slot % cols, row = slot / cols;
        rt->anchorMin = rt->anchorMax = rt->pivot = Vec2{0, 1};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {padding.x + float(col) * (cellSize.x + spacing.x),
                                -(padding.y + float(row) * (cellSize.y + spacing.y))};
        ++slot;
    }
}

}  // namespace engine::ui
