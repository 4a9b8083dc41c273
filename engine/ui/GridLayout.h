#pragma once
// Lays the active children of its element out in a grid, row by row from the top
// left, in child order, so reordering the children reorders the grid. Runs after the
// every-frame hooks, before drawing.
//   {"type": "GridLayout", "cellSize": [160, 240], "spacing": [12, 12], "columns": 4, "padding": [8, 8]}
#include "engine/core/Component.h"

namespace engine::ui {

class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 1;
    Vec2 padding{0, 0};  // left, top

    template <class F>
    void fields(F& f) {
        f("cellSize", cellSize);
        f("spacing", spacing);
        f("columns", columns);
        f("padding", padding);
    }

    void start() override { arrange(); }
    void lateUpdate() override { arrange(); }
    void arrange();
};

}  // namespace engine::ui
