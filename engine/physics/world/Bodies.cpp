// Body slots: which body each collider belongs to, the Bullet objects built from the
// components, the switches applied, and the components joining and leaving.
#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet's damping keeps (1 - d)^dt of the velocity; drag keeps 1 / (1 + drag dt) per step.
float bulletDamping(float drag) {
    if (drag <= 0) return 0;
    // Solves (1 - d)^step = 1 / (1 + drag * step) for d. With a step of 0.02 and drag 1, d = 1 -
    // 1.02^-50, about 0.63, and one step keeps 0.37^0.02, about 0.98, which is 1 / 1.02.
    const double step = Clock::kFixedStep;
    return float(std::clamp(1.0 - std::pow(1.0 + step * drag, -1.0 / step), 0.0, 1.0));
}

float volumeOf(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            // The two caps make one sphere and the cylinder is what remains: radius 0.5 and height
            // 2 give a cylinder of length 1, so 0.785 + 0.524 = 1.309.
            return kPi * s.radius * s.radius * (s.height - 2 * s.radius) + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    return 0;
}

// Exact comparison is meant: any edit of the shape calls for a rebuild. Scale and the trigger flag
// are compared apart, in syncStructure.
bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.position == b.position && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height && a.axis == b.axis;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // A side of zero still gets some thickness. Half extents of 0.5, 0.5 and 0.01 lead to
            // a margin of 0.005.
            const Vec3 h = glm::max(s.halfExtents, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(physics_detail::toBt(h));
            // Bullet keeps its margin inside the box; thin boxes need a thin one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // Bullet measures a capsule between the centres of its caps: height 2 with radius 0.5
            // becomes 1. One shorter than its two caps becomes a sphere.
            const float h = std::max(s.height - 2 * r, 0.0f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

}  // namespace

// Climbs from the collider's object to the nearest body that is registered, passing over a
// Rigidbody without a slot. Every object visited goes into the chain, so that chainIntact can
// later tell whether the answer still holds without looking through components again.
PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::findOwner(ColliderSlot& cs) {
    cs.chain.clear();
    for (const Object* o = &cs.collider->object(); o; o = o->parent()) {
        cs.chain.push_back(o);
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->slot_) return rb->slot_;
    }
    return nullptr;
}

bool PhysicsWorld::Impl::chainIntact(const ColliderSlot& cs) const {
    const Object* o = &cs.collider->object();
    for (const Object* link : cs.chain) {
        if (o != link) return false;
        o = o->parent();
    }
    // With an owner the chain ends at the owner's object, and changes above that do not matter.
    // Without one it must still end at a root, since a new parent could bring a body.
    return cs.owner || o == nullptr;
}

void PhysicsWorld::Impl::takeOutOfWorld(BodySlot& bs) {
    // Constraints refer to the body, so they go first.
    for (auto& j : joints)
        if (j->a == &bs || j->b == &bs) removeJointConstraint(*j);
    if (bs.inWorld) dyn.removeRigidBody(bs.body.get());
    bs.inWorld = false;
}

void PhysicsWorld::Impl::addToWorld(BodySlot& bs) {
    if (bs.inWorld) return;
    // Explicit filters replace Bullet's defaults, which keep static and kinematic objects from
    // meeting; a kinematic body could then never set off a static trigger.
    dyn.addRigidBody(bs.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    bs.inWorld = true;
    bs.movedAt = step;
}

void PhysicsWorld::Impl::detachPart(ColliderSlot& cs) {
    BodySlot* owner = cs.owner;
    if (!owner) return;
    auto it = std::find(owner->parts.begin(), owner->parts.end(), &cs);
    // A trigger has an owner but is not one of its parts, so it stops here and the body stays in
    // the world.
    if (it == owner->parts.end()) return;
    takeOutOfWorld(*owner);
    // The compound holds a plain pointer to the shape, so the child must go before the caller
    // replaces or frees it. The body stays out of the world, marked dirty, until rebuildBody
    // numbers the remaining children anew.
    if (owner->compound && cs.shape) owner->compound->removeChildShape(cs.shape.get());
    owner->parts.erase(it);
    owner->dirty = true;
    cs.child = -1;
}

// Gives the collider one of two forms. A solid one with an owner becomes a part of that body's
// compound, which syncStructure rebuilds afterwards; any other gets a collision object of its own,
// static without a body and kinematic for a body's trigger.
void PhysicsWorld::Impl::rebuildCollider(ColliderSlot& cs, BodySlot* owner, const ColliderShape& key, const Vec3& scale,
                                         bool trigger) {
    ridersDirty = true;
    detachPart(cs);
    if (cs.ownInWorld) {
        dyn.removeCollisionObject(cs.own.get());
        cs.ownInWorld = false;
    }
    cs.owner = owner;
    cs.key = key;
    cs.scale = scale;
    cs.trigger = trigger;
    cs.built = true;
    // World sizes already include the scale, which is why a change of scale has to come through
    // here.
    cs.dims = cs.collider->worldShape();
    auto shape = makeShape(cs.dims);
    if (!trigger && owner) {
        cs.own.reset();
        cs.shape = std::move(shape);
        owner->parts.push_back(&cs);
        owner->dirty = true;
        return;
    }
    if (!cs.own) {
        cs.own = std::make_unique<btCollisionObject>();
        cs.own->setUserPointer(static_cast<CoTag*>(&cs));
    }
    // The object is given the new shape before the move below frees the old one.
    cs.own->setCollisionShape(shape.get());
    cs.shape = std::move(shape);
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds contacts for such an object but does not push anything apart.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    cs.own->setCollisionFlags(flags);
    cs.pose = colliderPose(*cs.collider);
    cs.stamp.take(cs.collider->object(), cs.collider->center);
    cs.own->setWorldTransform(toBt(cs.pose));
    dyn.addCollisionObject(cs.own.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    cs.ownInWorld = true;
    cs.movedAt = step;
}

// Builds the compound from the current parts and places the body at its node. Each part must
// already have its shape, so syncStructure handles the colliders first.
void PhysicsWorld::Impl::rebuildBody(BodySlot& bs) {
    takeOutOfWorld(bs);
    const Pose node = nodePose(bs.rb->object());
    // Centre of mass: the volume-weighted centre of the solid parts.
    std::vector<Pose> partPoses;
    Vec3 weighted(0);
    float volume = 0;
    for (ColliderSlot* part : bs.parts) {
        partPoses.push_back(colliderPose(*part->collider));
        const float v = volumeOf(part->collider->worldShape());
        weighted += partPoses.back().p * v;
        volume += v;
    }
    // Boxes of volume 1 at x = 0 and volume 3 at x = 4 balance at 12 / 4 = 3. The result is kept
    // in the node's space, so it holds as the body moves. With no volume the centre is the node
    // itself.
    bs.com = volume > 0 ? glm::inverse(node.q) * (weighted / volume - node.p) : Vec3(0);
    // Bullet takes a body's origin as its centre of mass, so the frame sits there and the parts
    // are shifted to match: in the example above the boxes lie at -3 and +1.
    const btTransform frame = physics_detail::toBt(node.p + node.q * bs.com, node.q);
    const btTransform toLocal = frame.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, int(bs.parts.size()));
    for (size_t i = 0; i < bs.parts.size(); ++i) {
        bs.parts[i]->child = int(i);
        compound->addChildShape(toLocal * toBt(partPoses[i]), bs.parts[i]->shape.get());
    }
    // The Bullet body survives later rebuilds and keeps its velocity; only the first build takes
    // the velocities stored in the component. The mass of 1 is replaced in applySwitches.
    if (!bs.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
        bs.body = std::make_unique<btRigidBody>(info);
        bs.body->setUserPointer(static_cast<CoTag*>(&bs));
        bs.body->setLinearVelocity(physics_detail::toBt(bs.rb->velocity_));
        bs.body->setAngularVelocity(physics_detail::toBt(bs.rb->angularVelocity_));
    } else {
        bs.body->setCollisionShape(compound.get());
    }
    bs.compound = std::move(compound);
    bs.body->setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // one, so a stale value would look like a sudden motion.
    bs.body->setInterpolationWorldTransform(frame);
    // A new shape needs new inertia, even if no switch has changed. The switches come before
    // addToWorld so that Bullet files the body under its final flags.
    bs.applied = false;
    applySwitches(bs);
    addToWorld(bs);
    bs.written = node;
    bs.stamp.take(bs.rb->object(), Vec3(0));
    bs.dirty = false;
}

// Runs for every body at each sync, so it compares the component with the values last applied and
// leaves an unchanged body alone, asleep or not. When applied is false everything is written
// again.
void PhysicsWorld::Impl::applySwitches(BodySlot& bs) {
    const Rigidbody& rb = *bs.rb;
    btRigidBody& body = *bs.body;
    // Bullet reads a mass of 0 as a body that cannot be moved, so a dynamic one keeps a tiny mass.
    const float mass = std::max(rb.mass, 1e-4f);
    if (!bs.applied || rb.isKinematic != bs.kinematic || mass != bs.mass || rb.freezeRotation != bs.freeze ||
        rb.useGravity != bs.gravity) {
        // Static and kinematic sets live apart in Bullet's world: switching needs a re-add.
        const bool readd = bs.inWorld && (!bs.applied || rb.isKinematic != bs.kinematic);
        if (readd) takeOutOfWorld(bs);
        const bool wasKinematic = bs.applied && bs.kinematic;
        if (rb.isKinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must not fall asleep, since it has to keep following its node.
            body.forceActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // Without parts there is no shape to take inertia from, and zero would mean it never
            // turns. A tenth of the mass is that of a solid sphere of radius 0.5: mass 2 gives 0.2
            // about each axis.
            if (bs.parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
            else bs.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Only a forced state can end DISABLE_DEACTIVATION; the ordinary setter ignores the
            // request.
            if (wasKinematic || !bs.applied) {
                body.forceActivationState(ACTIVE_TAG);
                body.setDeactivationTime(0);
            }
        }
        body.setAngularFactor(rb.freezeRotation ? 0 : 1);
        if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
        // setMassProps changes the local inertia only; this brings the world one up to date for
        // impulses that arrive before the next step.
        body.updateInertiaTensor();
        // Without the flag Bullet would give the body the world's gravity when it is added, so
        // this has to precede addToWorld.
        if (rb.useGravity) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity ? physics_detail::toBt(gravity) : btVector3(0, 0, 0));
        bs.kinematic = rb.isKinematic;
        bs.mass = mass;
        bs.freeze = rb.freezeRotation;
        bs.gravity = rb.useGravity;
        if (readd) addToWorld(bs);
    }
    // Damping can change in place, with no need to take the body out of the world.
    if (!bs.applied || rb.drag != bs.drag || rb.angularDrag != bs.angularDrag) {
        body.setDamping(bulletDamping(rb.drag), bulletDamping(rb.angularDrag));
        bs.drag = rb.drag;
        bs.angularDrag = rb.angularDrag;
    }
    bs.applied = true;
}

// Adding an object again gives it a fresh broadphase entry, so its pairs are found and filtered
// anew instead of being carried over.
void PhysicsWorld::Impl::readdEverything() {
    for (auto& j : joints) removeJointConstraint(*j);
    for (auto& c : colliders)
        if (c->ownInWorld) {
            dyn.removeCollisionObject(c->own.get());
            dyn.addCollisionObject(c->own.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            c->movedAt = step;
        }
    for (auto& b : bodies)
        if (b->inWorld) {
            takeOutOfWorld(*b);
            addToWorld(*b);
        }
    readdAll = false;
}

// The order matters: colliders first, as they may mark bodies dirty, then bodies, then joints,
// which need bodies that are built and in the world.
void PhysicsWorld::Impl::syncStructure() {
    if (readdAll) readdEverything();
    for (auto& up : colliders) {
        ColliderSlot& cs = *up;
        const Object& o = cs.collider->object();
        cs.layer = layerIndex(o.layer);
        // Neither its chain nor its scale can have changed while no scale or parent on
        // the way up was written.
        const bool standing = cs.built && cs.checked && o.scaleAndParentsSince(cs.checkedAt);
        BodySlot* owner = cs.owner;
        // A body that was just enabled leaves the chain of objects unchanged, so chainIntact
        // cannot notice it; ownersDirty covers that case.
        if (ownersDirty || !cs.built || (!standing && !chainIntact(cs))) owner = findOwner(cs);
        const ColliderShape key = cs.collider->localShape();
        // A mirrored object, with negative scale, has the same size as a plain one.
        const Vec3 scale = standing ? cs.scale : glm::abs(o.lossyScale());
        const bool trigger = cs.collider->isTrigger;
        if (!cs.built || owner != cs.owner || trigger != cs.trigger || !sameShape(key, cs.key) || scale != cs.scale)
            rebuildCollider(cs, owner, key, scale, trigger);
        cs.checked = true;
        cs.checkedAt = o.transformCount();
    }
    ownersDirty = false;
    for (auto& b : bodies) {
        b->layer = layerIndex(b->rb->object().layer);
        if (b->dirty) rebuildBody(*b);
        else applySwitches(*b);
    }
    syncJoints();
    structureDirty = false;
}

// ---- registration ----

void PhysicsWorld::add(Collider& c) {
    // Only registers the collider; its Bullet object is built at the next sync. Slots are held by
    // unique_ptr, so c.slot_ stays valid when the list grows.
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->index = impl_->colliders.size();
    c.physics_ = this;
    c.slot_ = slot.get();
    impl_->colliders.push_back(std::move(slot));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
    ColliderSlot* cs = c.slot_;
    c.physics_ = nullptr;
    c.slot_ = nullptr;
    if (!cs) return;
    Impl& im = *impl_;
    // The owner's parts and the contact records refer to this slot, so both are cleared before it
    // is freed.
    im.detachPart(*cs);
    if (cs->ownInWorld) im.dyn.removeCollisionObject(cs->own.get());
    im.purgeContacts(cs);
    const size_t i = cs->index;
    // Removes without shifting the rest: taking index 1 out of four moves the last one from 3 to 1
    // and corrects its index. The order of the list is therefore not stable.
    if (i + 1 != im.colliders.size()) {
        std::swap(im.colliders[i], im.colliders.back());
        im.colliders[i]->index = i;
    }
    im.colliders.pop_back();
    im.ridersDirty = true;
    im.structureDirty = true;
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->isBody = true;
    slot->rb = &rb;
    slot->index = impl_->bodies.size();
    rb.physics_ = this;
    rb.slot_ = slot.get();
    impl_->bodies.push_back(std::move(slot));
    // Colliders on this object or below it may now belong to this body instead of another or none.
    impl_->ownersDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
    BodySlot* bs = rb.slot_;
    rb.physics_ = nullptr;
    rb.slot_ = nullptr;
    // A body that comes back starts at rest.
    rb.velocity_ = Vec3(0);
    rb.angularVelocity_ = Vec3(0);
    if (!bs) return;
    Impl& im = *impl_;
    // This finds the body's joints through a and b, so it must run before they are cleared below.
    im.takeOutOfWorld(*bs);
    for (auto& j : im.joints) {
        if (j->a == bs) j->a = nullptr;
        if (j->b == bs) j->b = nullptr;
    }
    // Its colliders become static (or join a body above) at the next sync.
    for (auto& c : im.colliders)
        if (c->owner == bs) {
            // Triggers have an object of their own to remove; solid parts were only in the
            // compound, which goes with the slot. Clearing owner keeps a later detachPart away
            // from the freed slot, and clearing built forces a rebuild.
            if (c->ownInWorld) {
                im.dyn.removeCollisionObject(c->own.get());
                c->ownInWorld = false;
            }
            c->owner = nullptr;
            c->child = -1;
            c->built = false;
        }
    const size_t i = bs->index;
    if (i + 1 != im.bodies.size()) {
        std::swap(im.bodies[i], im.bodies.back());
        im.bodies[i]->index = i;
    }
    im.bodies.pop_back();
    im.ridersDirty = true;
    im.ownersDirty = true;
    im.structureDirty = true;
}

// Answers correctly between syncs too: the stored owner counts only while nothing has changed
// since it was found, otherwise the climb of findOwner is repeated without recording a chain.
Rigidbody* PhysicsWorld::ownerOf(const Collider& c) const {
    ColliderSlot* cs = c.slot_;
    if (cs && cs->built && !impl_->ownersDirty && impl_->chainIntact(*cs)) return cs->owner ? cs->owner->rb : nullptr;
    for (const Object* o = &c.object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return rb;
    return nullptr;
}

}  // namespace engine
