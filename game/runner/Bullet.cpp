/*
 * Carries a shot from firing to its hit or timeout. SetTarget aims the bullet, starts its sound
 * and sets the life timer; fixedUpdate steers, moves and tests the path covered; HideObject ends
 * the flight. The bullet is deactivated rather than destroyed, so it can be fired again, and an
 * empty target means it is idle.
 */
#include "game/runner/Bullet.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LoseCause.h"
#include "game/runner/ITakeDamage.h"
#include "game/moments/Moments.h"

using engine::Vec3;

REGISTER_COMPONENT(Bullet) { t.method("HideObject", &Bullet::HideObject); }

void Bullet::start() {
    originPoint = object().localPosition();
    mParrent = object().parent();
}

void Bullet::SetTarget(engine::Ref<engine::Object> _target, std::vector<engine::Ref<engine::Object>>* _mList) {
    target = _target;
    if (target) {
        poinTarget = target->position() + Vec3{0, 4, 0};
        const Vec3 d = poinTarget - object().position();
        if (glm::length(d) > 0) object().setRotation(engine::lookRotation(d));
    }
    if (flySound) flySound->play();
    if (_mList) {
        // The copy is taken before the erase, so mList still holds this bullet while the caller's
        // pool no longer does.
        mList = *_mList;
        std::erase_if(*_mList, [this](const engine::Ref<engine::Object>& o) { return o.get() == &object(); });
    }
    invoke(&Bullet::HideObject, timeLife);
}

void Bullet::HideObject() {
    // A hit can come before timeLife is up; without the cancel, the old timer could hide the
    // bullet during its next flight.
    cancelInvoke(&Bullet::HideObject);
    target.reset();
    object().setActive(false);
    object().setLocalPosition(originPoint);
}

void Bullet::fixedUpdate() {
    if (!target) return;
    if (!target->activeInHierarchy()) {
        HideObject();
        return;
    }
    engine::Object& self = object();
    // When isFollow is off the bullet keeps the direction SetTarget gave it and flies straight.
    if (isFollow) {
        const Vec3 d = target->position() + Vec3{0, kAimHeight, 0} - self.position();
        if (glm::length(d) > 0) self.setRotation(engine::lookRotation(d));
    }
    const float dt = float(engine::Clock::kFixedStep);
    self.setPosition(self.position() + self.forward() * speed * dt);

    const Vec3 here = self.position();
    // The ray covers the stretch from the last stored position to the new one, so a fast bullet is
    // tested along its way and not just where it stops.
    const Vec3 step = here - prePos;
    const float length = glm::length(step);
    if (length > 0) {
        world().system<engine::PhysicsWorld>().raycastAll(prePos, step, length, hits_);
        for (const engine::RaycastHit& hit : hits_) {
            // Colliders of other objects are passed over, and so is one on the target that has no
            // ITakeDamage beside it.
            if (!hit.collider || &hit.collider->object() != target.get()) continue;
            ITakeDamage* victim = hit.collider->object().getComponent<ITakeDamage>();
            if (!victim) continue;
            // Every loss notes its cause just before it, so a rival's note never stands.
            NoteLoss(LoseCause::Shot);
            Moments::Burst(world(), object().position());
            victim->TakeDamage();
            // Clears the target and moves the bullet home, so it must follow the burst, which uses
            // the bullet's position. The break ensures a single hit deals damage once.
            HideObject();
            break;
        }
    }
    prePos = here;
    if (renderObject)
        renderObject->setLocalRotation(renderObject->localRotation() *
                                       engine::angleAxis(speedRotate * dt, engine::kUp));
}
