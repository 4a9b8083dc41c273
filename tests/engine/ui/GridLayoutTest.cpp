/*
 * Checks the position, size and anchor that a grid layout writes into its children once their
 * sibling order and active state have been changed.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineWorld.h"

namespace {

TEST(GridLayout, PlacesActiveChildrenRowByRowInChildOrder) {
    testsupport::EngineWorld world;
    engine::Object& grid = world.createObject("Grid");
    auto* layout = grid.addComponent<engine::ui::GridLayout>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 5};
    layout->columns = 2;
    layout->padding = {4, 2};
    std::vector<engine::ui::RectTransform*> cells;
    for (const char* n : {"A", "B", "Hidden", "C"}) {
        engine::Object& o = world.createObject(n, &grid);
        cells.push_back(o.addComponent<engine::ui::RectTransform>());
    }
    cells[2]->object().setActive(false);
    cells[3]->object().setAsFirstSibling();  // C, A, B, (Hidden)
    layout->arrange();
    EXPECT_EQ(cells[3]->anchoredPosition, (engine::Vec2{4, -2}));
    EXPECT_EQ(cells[0]->anchoredPosition, (engine::Vec2{114, -2}));
    // B is third in a two-column grid, so it opens the second row: x returns to the left padding
    // of 4, and y is -(2 + 50 + 5) = -57, negative because the cells hang down from a top-left
    // anchor.
    EXPECT_EQ(cells[1]->anchoredPosition, (engine::Vec2{4, -57}));
    EXPECT_EQ(cells[1]->sizeDelta, (engine::Vec2{100, 50}));
    EXPECT_EQ(cells[1]->anchorMin, (engine::Vec2{0, 1}));
}

}  // namespace
