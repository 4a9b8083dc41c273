/*
 * Turns the image's settings into a single quad for the draw context: it picks the sprite's part
 * of the atlas, fits the aspect, cuts to the fill amount and limits the corner radius, in that
 * order.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Image::draw(const UiDrawContext& ctx) {
    UiRect r = ctx.node.rect;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    std::string texture;
    if (sprite) {
        texture = sprite.atlas->textureName();
        ctx.ui.useAtlas(sprite.atlas);
        uvMin = sprite.uvMin;
        uvMax = sprite.uvMax;
        if (preserveAspect && sprite.width > 0 && sprite.height > 0) {
            const Vec2 size = r.size();
            // The smaller ratio makes both sides fit: a 100x50 sprite in a 200x200 rectangle gets
            // k = 2 and becomes 200x100, centred.
            const float k = std::min(size.x / float(sprite.width), size.y / float(sprite.height));
            const Vec2 fit = Vec2{float(sprite.width), float(sprite.height)} * k;
            const Vec2 c = r.center();
            r = {c - fit * 0.5f, c + fit * 0.5f};
        }
    }
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    if (fill < 1) {
        // The rectangle and the texture range shrink by the same fraction, so the picture is
        // cropped and not squeezed.
        r.max.x = r.min.x + (r.max.x - r.min.x) * fill;
        uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * fill;
    }
    const float radius = std::min(cornerRadius, std::min(r.size().x, r.size().y) * 0.5f);
    ctx.addQuad(r, color, texture, uvMin, uvMax, std::max(0.0f, radius));
}

REGISTER_COMPONENT(Image) {}

}  // namespace engine::ui
