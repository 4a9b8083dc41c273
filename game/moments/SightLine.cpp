/*
 * Draws a line from gun to target and retires it when the shot is over. Start fills the line for
 * its first frame; update then follows both ends, decides when to fade, and destroys the object
 * after kFade.
 */
#include "game/moments/SightLine.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

REGISTER_COMPONENT(SightLine) {}

namespace {
const engine::Vec4 kColor{1, 0.15f, 0.12f, 0.8f};
const engine::Vec3 kChest{0, 1.1f, 0};
}  // namespace

engine::Object& SightLine::Start(engine::World& world, engine::Object& gun, engine::Object& target,
                                 engine::Object& bullet) {
    engine::Object& o = world.createObject("SightLine");
    auto* line = o.addComponent<engine::LineRenderer>();
    line->width = 0.06f;
    line->color = kColor;
    line->positions = {gun.position(), target.position() + kChest};
    auto* s = o.addComponent<SightLine>();
    s->gun_ = &gun;
    s->target_ = &target;
    s->bullet_ = &bullet;
    s->line_ = line;
    return o;
}

void SightLine::update() {
    age_ += deltaTime();
    const bool flying = bullet_ && bullet_->activeInHierarchy() && target_ && target_->activeInHierarchy();
    // A negative fading_ means still held. The fade starts once, when bullet or target is gone or
    // inactive, or after kLongest, and never goes back.
    if (fading_ < 0 && (!flying || age_ > kLongest)) fading_ = 0;
    if (fading_ >= 0) fading_ += deltaTime();
    if (line_) {
        if (gun_ && target_) line_->positions = {gun_->position(), target_->position() + kChest};
        // At 0.1 s into the fade k is 0.6, so alpha drops from 0.8 to 0.48.
        const float k = fading_ < 0 ? 1 : std::max(0.0f, 1 - fading_ / kFade);
        line_->color = engine::Vec4(engine::Vec3(kColor), kColor.w * k);
    }
    if (fading_ >= kFade) destroy(object());
}
