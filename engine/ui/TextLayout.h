#pragma once
// Lays a UTF-8 string out in a box: lines broken at '\n' and, when wrapping, at
// spaces (or between any two characters when a word does not fit, as CJK text
// needs), aligned by a TextAnchor. Pixels, y up, relative to the box's bottom left.
#include <string_view>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct PlacedGlyph {
    Vec2 min, max;  // pixels in the box
    Vec2 uvMin, uvMax;
};

struct TextStyle {
    int font = 0;
    int pixelSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Vec2 size{0, 0};       // of the laid-out text block, pixels
    float advance = 0;     // sum of the advances of all characters
    int missing = 0;       // characters no font has
    int lines = 0;
    unsigned long long generation = 0;
};

class TextLayout {
public:
    static void layout(FontLibrary& fonts, const TextStyle& style, std::string_view utf8, Vec2 box,
                       TextLayoutResult& out);
    // Decodes UTF-8; invalid bytes become U+FFFD.
    static void decode(std::string_view utf8, std::vector<char32_t>& out);
};

}  // namespace engine::ui
