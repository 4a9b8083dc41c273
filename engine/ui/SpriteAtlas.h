#pragma once
// A sprite atlas: one PNG page and a JSON index of named rectangles, as the
// atlas_pack tool writes them:
//   {"page": "icons.png", "width": 256, "height": 256,
//    "sprites": {"Coin": {"x": 0, "y": 0, "w": 64, "h": 64}, ...}}   (y from the top)
// Scene fields of type SpriteAtlasRef name the index file by its content path.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
public:
    // Reads the index and its page; ContentError names the file and the problem.
    static std::shared_ptr<const SpriteAtlas> load(const std::filesystem::path& indexFile,
                                                   const std::string& contentPath);
    // Loaded once per file and shared.
    static std::shared_ptr<const SpriteAtlas> cached(const Content& content, const std::string& contentPath);

    const std::string& path() const { return path_; }
    // The texture name its sprites draw with.
    const std::string& textureName() const { return texture_; }
    UiTexture texture() const;
    int width() const { return width_; }
    int height() const { return height_; }

    // The sprite of that name, or an empty one (exact, case-sensitive).
    Sprite getSprite(const std::string& name) const;
    bool has(const std::string& name) const { return rects_.count(name) > 0; }
    size_t spriteCount() const { return rects_.size(); }

private:
    struct Rect {
        int x, y, w, h;
    };
    std::string path_, texture_;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;  // RGBA, top row first
    std::map<std::string, Rect> rects_;
};

using SpriteAtlasRef = std::shared_ptr<const SpriteAtlas>;

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::SpriteAtlasRef> {
    static Json save(const ui::SpriteAtlasRef& a, const SaveContext&) { return a ? Json(a->path()) : Json(nullptr); }
    static void load(ui::SpriteAtlasRef& a, const Json& j, LoadContext& c);
};

}  // namespace engine
