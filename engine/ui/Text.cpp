/*
 * Turns a label into glyph quads on the font texture, one set for each shadow, outline and fill
 * copy. The layout is made in screen pixels at the canvas scale and kept between frames, then
 * divided back into canvas units for drawing. An element's own scale therefore stretches the
 * glyphs and does not ask for another font size.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

const TextLayoutResult& Text::layout(FontLibrary& fonts, float canvasScale, Vec2 boxUnits) {
    TextStyle style;
    style.font = fonts.font(font);
    // Rounded to whole pixels and kept at 1 or more: 36 units at scale 1.5 give 54, and a size of
    // 0 gives 1.
    style.pixelSize = std::max(1, int(std::lround(fontSize * canvasScale)));
    style.alignment = alignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    const Vec2 box = boxUnits * canvasScale;
    // The font generation is part of the key because the cached texture coordinates belong to one
    // state of the atlas.
    const bool same = cachedText_ == text && cachedStyle_.font == style.font &&
                      cachedStyle_.pixelSize == style.pixelSize && cachedStyle_.alignment == style.alignment &&
                      cachedStyle_.wrap == style.wrap && cachedStyle_.lineSpacing == style.lineSpacing &&
                      std::abs(cachedBox_.x - box.x) < 0.01f && std::abs(cachedBox_.y - box.y) < 0.01f &&
                      cache_.generation == fonts.generation();
    if (!same) {
        TextLayout::layout(fonts, style, text, box, cache_);
        cachedText_ = text;
        cachedStyle_ = style;
        cachedBox_ = box;
    }
    return cache_;
}

void Text::draw(const UiDrawContext& ctx) {
    if (text.empty()) return;
    const float s = ctx.node.canvasScale;
    const UiRect& r = ctx.node.rect;
    const TextLayoutResult& l = layout(ctx.ui.fonts(), s, r.size());
    const std::string tex = FontLibrary::kTextureName;
    auto pass = [&](Vec2 offsetUnits, Vec4 c) {
        for (const PlacedGlyph& g : l.glyphs) {
            UiRect q{r.min + g.min / s + offsetUnits, r.min + g.max / s + offsetUnits};
            ctx.addQuad(q, c, tex, g.uvMin, g.uvMax);
        }
    };
    if (shadowColor.w > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0)) pass(shadowOffset, shadowColor);
    if (outlineWidth > 0 && outlineColor.w > 0) {
        // Eight offset copies; a second, inner ring fills the gaps of wide outlines.
        const int rings = outlineWidth * s > 2.5f ? 2 : 1;
        // The wide ring goes first and the fill last, so nearer copies cover farther ones. Width 2
        // at scale 1.5 is 3 pixels, so rings are drawn at 2 and 1 units.
        for (int ring = rings; ring >= 1; --ring) {
            const float w = outlineWidth * float(ring) / float(rings);
            for (int k = 0; k < 8; ++k) {
                const float a = float(k) * kPi / 4;
                pass({std::cos(a) * w, std::sin(a) * w}, outlineColor);
            }
        }
    }
    pass({0, 0}, color);
}

REGISTER_COMPONENT(Text) { t.method("SetText", &Text::setText); }

}  // namespace engine::ui
