/*
 * Sets a mine off when a runner enters its trigger, killing that runner with a blast centred on
 * the mine and leaving the mine spent.
 */
#include "game/runner/Mine.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/runner/Player.h"
#include "game/camera/CameraShake.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(Mine) { t.method("Explosion", &Mine::Explosion); }

void Mine::onTriggerEnter(engine::Collider& other) {
    Player* runner = other.object().getComponent<Player>();
    if (!runner) return;
    runner->DieExplosion(force, object().position());
    Explosion();
}

void Mine::Explosion() {
    // With the collider off, a later runner cannot set off the same mine.
    if (auto* own = object().getComponent<engine::Collider>()) own->setEnabled(false);
    if (mine) mine->setActive(false);
    if (effectExplosion) effectExplosion->setActive(true);
    // The blast's own effect object shows it and sounds it.
    Moments::Play(world(), Moment::Mine, object().position(), true, false);
}
