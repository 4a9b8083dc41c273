/*
 * Runs the physics step and keeps the Bullet world, held in Impl, tied to the components. Each
 * component has a slot in impl_ and points back at it. Enabling or changing a component only
 * alters slots and flags; syncStructure and syncPoses bring Bullet in line before it steps.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
    dyn.setGravity(physics_detail::toBt(gravity));
    // Bullet then refreshes the bounds of active objects only.
    dyn.setForceUpdateAllAabbs(false);
}

// Bullet's world holds plain pointers, so everything leaves it before the slots free their
// objects, constraints ahead of the bodies they refer to.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints)
        if (j->constraint) dyn.removeConstraint(j->constraint.get());
    for (auto& b : bodies)
        if (b->inWorld) dyn.removeRigidBody(b->body.get());
    for (auto& c : colliders)
        if (c->ownInWorld) dyn.removeCollisionObject(c->own.get());
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Components can outlive this system, so none may keep a pointer to a slot that dies with impl_.
PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders) {
        c->collider->physics_ = nullptr;
        c->collider->slot_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b->rb->physics_ = nullptr;
        b->rb->slot_ = nullptr;
    }
    for (auto& j : impl_->joints) {
        j->joint->physics_ = nullptr;
        j->joint->slot_ = nullptr;
    }
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    impl_->gravity = g;
    impl_->dyn.setGravity(physics_detail::toBt(g));
    // Makes the next applySwitches run in full, which also wakes sleeping dynamic bodies to the
    // new gravity.
    for (auto& b : impl_->bodies) b->applied = false;
    impl_->structureDirty = true;
}

void PhysicsWorld::physicsStep(float dt) {
    Impl& im = *impl_;
    im.syncStructure();
    im.syncPoses();
    for (auto& b : im.bodies) {
        b->preVelocity = b->body ? b->body->getLinearVelocity() : btVector3(0, 0, 0);
        b->awakeInStep = b->body && b->body->isActive();
    }
    // With 0 substeps Bullet advances by exactly dt, without splitting or interpolating.
    im.dyn.stepSimulation(dt, 0);
    im.writeBack();
    const auto& events = im.gatherContacts();
    // What the handlers move counts for the next step.
    ++im.step;
    im.deliver(events);
}

void PhysicsWorld::syncTransforms() {
    impl_->syncStructure();
    impl_->syncPoses();
}

std::vector<ColliderShape> PhysicsWorld::debugShapes() const {
    std::vector<ColliderShape> out;
    out.reserve(impl_->colliders.size());
    for (auto& c : impl_->colliders) out.push_back(c->collider->worldShape());
    return out;
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::awakeBodyCount() const {
    size_t n = 0;
    for (auto& b : impl_->bodies) n += b->inWorld && !b->kinematic && b->body->isActive() ? 1 : 0;
    return n;
}
// A joint without a constraint at the moment is not counted.
size_t PhysicsWorld::jointCount() const {
    size_t n = 0;
    for (auto& j : impl_->joints) n += j->constraint ? 1 : 0;
    return n;
}

}  // namespace engine
