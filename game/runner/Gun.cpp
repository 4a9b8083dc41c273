#include "game/runner/Gun.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/runner/Bullet.h"
#include "game/level/Captions.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/GunAim.h"
#include "game/moments/Moments.h"
#include "game/moments/SightLine.h"

REGISTER_COMPONENT(Gun) { t.method("Fire", &Gun::Fire); }

engine::Object& Gun::shot() {
    for (const auto& s : shots_) {
        if (!s || s->activeSelf() || s->isDestroying()) continue;
        // A landed copy flies as a new one would: with the template's settings, its
        // spin starting from the template's.
        const Bullet* from = bullet->getComponent<Bullet>();
        Bullet* to = s->getComponent<Bullet>();
        if (from && to) {
            to->speed = from->speed;
            to->speedRotate = from->speedRotate;
            to->timeLife = from->timeLife;
            to->isFollow = from->isFollow;
            to->isPlayer = from->isPlayer;
            if (from->renderObject && to->renderObject)
                to->renderObject->setLocalRotation(from->renderObject->localRotation());
        }
        return *s;
    }
    engine::Object& copy = world().instantiate(*bullet);
    shots_.emplace_back(&copy);
    return copy;
}

void Gun::Fire() {
    if (!target || !bullet) return;
    engine::Object* head = object().find("Head");
    const engine::Quat was = head ? head->rotation() : object().rotation();
    const engine::Vec3 toTarget = target->position() - object().position();
    if (glm::length(toTarget) > 0) object().setRotation(engine::lookRotation(toTarget));
    // The template may wait hidden in the scene; its copies fly shown.
    engine::Object& copy = shot();
    copy.setActive(true);
    if (auto* b = copy.getComponent<Bullet>()) b->SetTarget(target, {});
    copy.setPosition(object().position());
    copy.setRotation(object().rotation());
    // The first sweep starts at the muzzle, not wherever the template last was.
    if (auto* b = copy.getComponent<Bullet>()) b->prePos = copy.position();
    SightLine::Start(world(), object(), *target, copy);
    const Bullet* flying = copy.getComponent<Bullet>();
    engine::Object* model = flying ? flying->renderObject.get() : nullptr;
    if (head) GunAim::Start(*head, was, model, kMuzzle);
    else Moments::MuzzleFlash(world(), object().position());
    isFired = true;
    Captions::Say(world(), Captions::kShot);
    // The bullet's own sound ends with it; the report of the gun carries on.
    Moments::Play(world(), Moment::Shot, object().position());
}
