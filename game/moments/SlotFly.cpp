/*
 * Flies an icon over the screen from a world point to a panel slot, then pulses the slot. Start
 * converts both ends to canvas units and stores them with the slot's scale; update runs flight and
 * pulse from one age, one after the other, and then destroys the canvas.
 */
#include "game/moments/SlotFly.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"

REGISTER_COMPONENT(SlotFly) {}

namespace {
constexpr int kOrder = 29000;  // over the level's own panels
constexpr float kIcon = 110;   // canvas units
}  // namespace

engine::Object* SlotFly::Start(engine::World& world, const engine::Vec3& from, engine::Object& slot,
                               const engine::ui::Sprite& icon) {
    namespace ui = engine::ui;
    engine::Camera* camera = engine::Camera::main(world);
    auto* slotRect = slot.getComponent<ui::RectTransform>();
    if (!camera || !slotRect || !slot.activeInHierarchy()) return nullptr;
    engine::Object& root = world.createObject("TakeFly");
    auto* canvas = root.addComponent<ui::Canvas>();
    canvas->sortingOrder = kOrder;
    ui::fitCanvas(world, root);
    // Screen points are divided by this to become canvas units; the floor keeps a zero scale
    // factor from dividing by zero.
    const float scale = std::max(1e-3f, canvas->scaleFactor());
    const engine::Vec3 s = camera->worldToScreenPoint(from);
    auto* fly = root.addComponent<SlotFly>();
    fly->slot_ = &slot;
    fly->slotScale_ = slot.localScale();
    fly->from_ = engine::Vec2(s.x, s.y) / scale;
    fly->to_ = slotRect->screenRect().center() / scale;
    engine::Object& o = world.createObject("Icon", &root);
    ui::addRect(o, {0, 0}, {0, 0}, {0.5f, 0.5f}, fly->from_, {kIcon, kIcon});
    auto* image = o.addComponent<ui::Image>();
    image->sprite = icon;
    image->preserveAspect = true;
    image->raycastTarget = false;
    // Without a sprite the image is tinted gold, so the flight can still be seen.
    if (!icon) image->color = {1, 0.85f, 0.3f, 1};
    fly->icon_ = &o;
    return &root;
}

void SlotFly::update() {
    age_ += deltaTime();
    if (icon_) {
        const float t = std::min(1.0f, age_ / kFlight);
        // Smoothstep: slow at both ends, 0.5 at the middle.
        const float e = t * t * (3 - 2 * t);
        // Up in an arc, big at the pop and slot-sized at the end.
        const engine::Vec2 p = glm::mix(from_, to_, e) + engine::Vec2(0, 140 * std::sin(engine::kPi * t));
        if (auto* r = icon_->getComponent<engine::ui::RectTransform>()) r->anchoredPosition = p;
        // Grows from 1 to 1.6 in the first 15% of the flight, then shrinks to 0.7; both pieces
        // give 1.6 at t = 0.15, so there is no jump.
        const float pop = t < 0.15f ? 1 + 0.6f * t / 0.15f : 1.6f - 0.9f * (t - 0.15f) / 0.85f;
        icon_->setLocalScale(engine::Vec3(pop, pop, 1));
        if (t >= 1) icon_->setActive(false);
    }
    const float landed = age_ - kFlight;
    if (slot_ && landed >= 0) {
        const float k = std::min(1.0f, landed / kPulse);
        // Scales from the stored size, not the current one, so the pulse does not build up frame
        // by frame. It peaks at 1.35 times halfway through.
        slot_->setLocalScale(slotScale_ * (1 + 0.35f * std::sin(engine::kPi * k)));
    }
    if (landed >= kPulse) {
        if (slot_) slot_->setLocalScale(slotScale_);
        destroy(object());
    }
}
