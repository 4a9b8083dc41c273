#include "game/hand/TakeBurst.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Effect.h"
#include "engine/core/tween/Tweens.h"
#include "game/core/GameSettings.h"

namespace {
constexpr float kLife = 1.0f;  // longer than the flash's particles live
}

void TakeBurst(engine::World& world, const engine::Vec3& at) {
    // A glow, then a ring spreading from it: twice bright and dark.
    if (!GameSettings::Of(world).TakeFlash(2)) return;
    engine::Object& o = world.createObject("TakeBurst");
    o.setPosition(at);
    // Set up while hidden: showing it plays the burst once, as configured.
    o.setActive(false);
    auto* flash = o.addComponent<engine::Effect>();
    flash->kind = engine::EffectKind::Flash;
    flash->size = 0.8f;
    flash->color = engine::Vec4(1, 0.9f, 0.4f, 1);
    o.setActive(true);
    engine::Ref<engine::Object> self(&o);
    world.tweens.delayedCall(nullptr, kLife, [self, &world] {
        if (self) world.destroy(*self);
    });
}
