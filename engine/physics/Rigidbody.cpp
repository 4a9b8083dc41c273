/*
 * Passes velocity, force and sleep requests on to the Bullet body that PhysicsWorld holds for this
 * component. The link physics_ may be null, and bodyOf() may build the body first or return null,
 * so both are tested before use. Velocities are also stored in members, which answer while there
 * is no body; forces and impulses are not stored and are lost then.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::fromBt;
using physics_detail::toBt;


Rigidbody::~Rigidbody() {
    if (physics_) physics_->remove(*this);
}

void Rigidbody::onEnable() { world().system<PhysicsWorld>().add(*this); }

void Rigidbody::onDisable() {
    if (physics_) physics_->remove(*this);
}

// Bullet's live value wins over the stored one. The const_cast is needed because bodyOf() takes a
// non-const body, which it may have to build.
Vec3 Rigidbody::velocity() const {
    if (physics_)
        if (auto* b = static_cast<btRigidBody*>(physics_->bodyOf(const_cast<Rigidbody&>(*this))))
            return fromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    velocity_ = v;
    if (!physics_) return;
    auto* b = static_cast<btRigidBody*>(physics_->bodyOf(*this));
    if (!b || isKinematic) return;
    b->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so a non-zero velocity must wake it; zero leaves it
    // asleep.
    if (v != Vec3(0)) b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (physics_)
        if (auto* b = static_cast<btRigidBody*>(physics_->bodyOf(const_cast<Rigidbody&>(*this))))
            return fromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    // Frozen rotation turns the request into zero before it is stored, so the member and Bullet
    // agree.
    angularVelocity_ = freezeRotation ? Vec3(0) : w;
    if (!physics_) return;
    auto* b = static_cast<btRigidBody*>(physics_->bodyOf(*this));
    if (!b || isKinematic) return;
    b->setAngularVelocity(toBt(angularVelocity_));
    if (angularVelocity_ != Vec3(0)) b->activate(true);
}

void Rigidbody::addForce(const Vec3& force) {
    if (!physics_ || isKinematic) return;
    if (auto* b = static_cast<btRigidBody*>(physics_->bodyOf(*this))) {
        b->applyCentralForce(toBt(force));
        b->activate(true);
    }
}

void Rigidbody::addImpulse(const Vec3& impulse) {
    if (!physics_ || isKinematic) return;
    if (auto* b = static_cast<btRigidBody*>(physics_->bodyOf(*this))) {
        b->applyCentralImpulse(toBt(impulse));
        b->activate(true);
    }
}

void Rigidbody::addExplosionImpulse(float strength, const Vec3& center, float radius, float upwardsModifier) {
    const Vec3 at = worldCenterOfMass();
    const float distance = glm::length(at - center);
    // Leaving at the radius keeps the falloff from going negative. With strength 10, radius 4 and
    // distance 1 the falloff is 0.75 and the impulse 7.5.
    if (radius > 0 && distance >= radius) return;
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    // Only the direction uses the lowered centre; the falloff keeps the distance to the real one.
    Vec3 dir = at - (center - Vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : kUp;
    addImpulse(dir * (strength * falloff));
}

void Rigidbody::sleep() {
    if (!physics_) return;
    if (auto* b = static_cast<btRigidBody*>(physics_->bodyOf(*this)); b && !isKinematic) {
        // Cleared first, so that a later wake-up does not resume the old motion.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (!physics_) return;
    if (auto* b = static_cast<btRigidBody*>(physics_->bodyOf(*this))) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    if (!physics_) return false;
    auto* b = static_cast<btRigidBody*>(physics_->bodyOf(const_cast<Rigidbody&>(*this)));
    return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (physics_)
        if (auto* b = static_cast<btRigidBody*>(physics_->bodyOf(const_cast<Rigidbody&>(*this))))
            return fromBt(b->getCenterOfMassPosition());
    return object().position();
}

}  // namespace engine

using engine::Rigidbody;
REGISTER_COMPONENT(Rigidbody) {}
