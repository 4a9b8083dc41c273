#pragma once
// What a graphic draws with: its element's node and the frame's list. Rectangles are
// given in canvas units of the element and come out as screen-pixel quads.
#include <algorithm>
#include <string>

#include "engine/render/UiDrawList.h"
#include "engine/ui/UiNode.h"

namespace engine::ui {

class UiSystem;

struct UiDrawContext {
    UiSystem& ui;
    UiDrawList& out;
    const UiNode& node;
    Vec4 tint{1, 1, 1, 1};  // pressed or disabled look of the element's control

    void addQuad(const UiRect& r, Vec4 color, const std::string& texture = {}, Vec2 uvMin = {0, 0},
                 Vec2 uvMax = {1, 1}, float cornerRadius = 0) const {
        UiQuad q;
        const Vec2 c = node.toScreenPoint(r.center());
        const Vec2 half = r.size() * node.scale * 0.5f;
        q.min = c - half;
        q.max = c + half;
        q.color = color * tint;
        q.texture = texture;
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        q.cornerRadius = cornerRadius * std::min(node.scale.x, node.scale.y);
        q.rotation = node.rotation;
        out.add(q);
    }
};

}  // namespace engine::ui
