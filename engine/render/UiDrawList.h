#pragma once
// What the user interface asks the renderer to draw this frame, in screen pixels
// (x right, y up, origin at the bottom left), back to front.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UiQuad {
    Vec2 min;               // bottom-left corner, pixels
    Vec2 max;               // top-right corner, pixels
    Vec4 color{1, 1, 1, 1};
    // Texture by name ("" for a flat colour): a sprite atlas page or a glyph atlas.
    std::string texture;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};
    float cornerRadius = 0;  // rounded rectangles, pixels
    float rotation = 0;      // degrees about the centre, counter-clockwise
};

// CPU-side images the renderer uploads (glyph atlases, generated textures).
struct UiTexture {
    std::string name;
    int width = 0;
    int height = 0;
    int channels = 4;                 // 1 (alpha) or 4 (RGBA)
    const unsigned char* pixels = nullptr;
    unsigned long long version = 0;   // changes when the pixels change
};

class UiDrawList {
public:
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
    void add(const UiQuad& q) { quads.push_back(q); }
};

}  // namespace engine
