#pragma once
// A named picture on a sprite atlas page; empty (false) when a lookup found nothing.
// Scene files write a sprite as "path/of/atlas.json#Name" (or null).
#include <memory>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class SpriteAtlas;

struct Sprite {
    std::string name;
    std::shared_ptr<const SpriteAtlas> atlas;
    int x = 0, y = 0, width = 0, height = 0;  // pixels on the page, y from the top
    Vec2 uvMin{0, 0}, uvMax{1, 1};

    explicit operator bool() const { return bool(atlas); }
    bool operator==(const Sprite& o) const { return atlas == o.atlas && name == o.name; }
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::Sprite> {
    static Json save(const ui::Sprite& s, const SaveContext&);
    static void load(ui::Sprite& s, const Json& j, LoadContext& c);
};

}  // namespace engine
