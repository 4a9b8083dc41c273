#pragma once
// One element of the laid-out UI: its rectangle in canvas units and the transform
// that takes those units to screen pixels (canvas scale, the element's and its
// parents' scale and rotation).
#include "engine/ui/UiRect.h"

namespace engine {
class Object;
}

namespace engine::ui {

class Canvas;

struct UiNode {
    Object* object = nullptr;
    Canvas* canvas = nullptr;
    UiRect rect;
    glm::mat3 toScreen{1.0f};
    glm::mat3 fromScreen{1.0f};
    float canvasScale = 1;  // canvas units to pixels, without the elements' own scale
    Vec2 scale{1, 1};       // canvas units to pixels along the element's axes
    float rotation = 0;     // degrees, counter-clockwise

    Vec2 toRect(Vec2 screen) const {
        const glm::vec3 p = fromScreen * glm::vec3(screen, 1);
        return {p.x, p.y};
    }
    Vec2 toScreenPoint(Vec2 local) const {
        const glm::vec3 p = toScreen * glm::vec3(local, 1);
        return {p.x, p.y};
    }
    bool contains(Vec2 screen) const { return rect.contains(toRect(screen)); }
};

}  // namespace engine::ui
