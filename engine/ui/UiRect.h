#pragma once
// An axis-aligned rectangle, min at the bottom left (y up).
#include "engine/core/Math.h"

namespace engine::ui {

struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace engine::ui
