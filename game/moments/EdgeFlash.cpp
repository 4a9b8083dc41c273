/*
 * Builds a canvas with one band along each screen edge and drives the opacity of all four from a
 * single age. Start makes the canvas, the child images and then the component, which keeps the
 * colour; update reaches the images again through its own object's children. The root is destroyed
 * once kTime has passed, so the returned reference must not be kept longer than that.
 */
#include "game/moments/EdgeFlash.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuild.h"

REGISTER_COMPONENT(EdgeFlash) {}

namespace {
// Below the advertisement overlays, above the level's own canvases.
constexpr int kOrder = 30000;
constexpr float kBand = 70;  // canvas units
}  // namespace

engine::Object& EdgeFlash::Start(engine::World& world, const char* name, const engine::Vec4& color) {
    namespace ui = engine::ui;
    engine::Object& root = world.createObject(name);
    root.addComponent<ui::Canvas>()->sortingOrder = kOrder;
    ui::fitCanvas(world, root);
    struct Side {
        engine::Vec2 min, max, pivot, size;
    };
    const Side sides[] = {{{0, 0}, {0, 1}, {0, 0.5f}, {kBand, 0}},
                          {{1, 0}, {1, 1}, {1, 0.5f}, {kBand, 0}},
                          {{0, 0}, {1, 0}, {0.5f, 0}, {0, kBand}},
                          {{0, 1}, {1, 1}, {0.5f, 1}, {0, kBand}}};
    for (const Side& s : sides) {
        engine::Object& edge = world.createObject("Edge", &root);
        ui::addRect(edge, s.min, s.max, s.pivot, {0, 0}, s.size);
        auto* image = edge.addComponent<ui::Image>();
        // Alpha starts at 0, so the frame stays unseen until update first raises it.
        image->color = engine::Vec4(engine::Vec3(color), 0);
        image->raycastTarget = false;
    }
    auto* flash = root.addComponent<EdgeFlash>();
    flash->color_ = color;
    return root;
}

void EdgeFlash::update() {
    age_ += deltaTime();
    // Up fast, down slowly: one flash, not a flicker.
    const float k = age_ < 0.08f ? age_ / 0.08f : std::max(0.0f, 1 - (age_ - 0.08f) / (kTime - 0.08f));
    // The peak alpha is three quarters of the colour's own. With w = 1 it is 0.75 at 0.08 s and
    // 0.375 at 0.265 s, halfway down.
    for (size_t i = 0; i < object().childCount(); ++i)
        if (auto* image = object().child(i)->getComponent<engine::ui::Image>())
            image->color = engine::Vec4(engine::Vec3(color_), color_.w * 0.75f * k);
    if (age_ >= kTime) destroy(object());
}
