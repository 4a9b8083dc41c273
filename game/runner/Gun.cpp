#include "game/runner/Gun.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/runner/Bullet.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"

REGISTER_COMPONENT(Gun) { t.method("Fire", &Gun::Fire); }

void Gun::Fire() {
    if (!target || !bullet) return;
    const engine::Vec3 toTarget = target->position() - object().position();
    if (glm::length(toTarget) > 0) object().setRotation(engine::lookRotation(toTarget));
    // The template may wait hidden in the scene; its copies fly shown.
    engine::Object& copy = world().instantiate(*bullet);
    copy.setActive(true);
    if (auto* b = copy.getComponent<Bullet>()) b->SetTarget(target, {});
    copy.setPosition(object().position());
    copy.setRotation(object().rotation());
    // The first sweep starts at the muzzle, not wherever the template last was.
    if (auto* b = copy.getComponent<Bullet>()) b->prePos = copy.position();
    isFired = true;
    // The bullet's own sound ends with it; the report of the gun carries on.
    SoundBoard::Play(Sounds::kShot);
}
