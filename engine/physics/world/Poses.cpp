// Pose sync: nodes moved by anyone else go to Bullet before a step, dynamic bodies write
// their pose back to their nodes after it.
#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Nodes that were written from a body read back with float noise; below this a pose has
// not been moved by anyone else. Equal poses first: a unit quaternion's dot with itself
// can fall an ulp short of 1, and a body that always looks moved never sleeps.
bool samePose(const Pose& a, const Pose& b) {
    if (a.p == b.p && a.q == b.q) return true;
    const Vec3 d = a.p - b.p;
    return glm::dot(d, d) < 1e-9f && std::abs(glm::dot(a.q, b.q)) > 1 - 1e-7f;
}

}  // namespace

PhysicsWorld::Impl::Pose PhysicsWorld::Impl::colliderPose(const Collider& c) const {
    const Object& o = c.object();
    const Quat r = o.rotation();
    return {o.position() + r * (c.center * o.lossyScale()), r};
}

// The pose of a collider's node unless the stamp shows it is the one last compared.
bool PhysicsWorld::Impl::colliderMoved(ColliderSlot& cs, Pose& p) const {
    const Collider& c = *cs.collider;
    if (cs.stamp.matches(c.object(), c.center)) return false;
    p = colliderPose(c);
    cs.stamp.take(c.object(), c.center);
    return !samePose(p, cs.pose);
}

void PhysicsWorld::Impl::syncPoses() {
    for (auto& up : colliders) {
        ColliderSlot& cs = *up;
        if (!cs.ownInWorld) continue;
        Pose p;
        if (!colliderMoved(cs, p)) continue;
        cs.own->setWorldTransform(toBt(p));
        dyn.updateSingleAabb(cs.own.get());
        cs.pose = p;
        cs.movedAt = step;
    }
    for (auto& up : bodies) {
        BodySlot& bs = *up;
        if (!bs.inWorld) continue;
        const Object& o = bs.rb->object();
        if (bs.stamp.matches(o, Vec3(0))) continue;
        const Pose node = nodePose(o);
        bs.stamp.take(o, Vec3(0));
        if (samePose(node, bs.written)) continue;
        const btTransform t = physics_detail::toBt(node.p + node.q * bs.com, node.q);
        bs.body->setWorldTransform(t);
        // A kinematic body keeps its previous pose there, so that Bullet knows how fast
        // it moves; anything else jumps.
        if (!bs.kinematic) {
            bs.body->setInterpolationWorldTransform(t);
            bs.body->activate(true);
        }
        bs.written = node;
    }
}

void PhysicsWorld::Impl::writeBack() {
    moved.clear();
    for (auto& up : bodies) {
        BodySlot& bs = *up;
        if (!bs.inWorld || bs.kinematic || !bs.body->isActive()) continue;
        const Object& node = bs.rb->object();
        if (!bs.depthKnown || !node.scaleAndParentsSince(bs.depthAt)) {
            bs.depth = 0;
            for (const Object* o = node.parent(); o; o = o->parent()) ++bs.depth;
            bs.depthKnown = true;
            bs.depthAt = node.transformCount();
        }
        moved.push_back(&bs);
    }
    // Parents first, so that a child's world pose is not moved again by its parent.
    std::stable_sort(moved.begin(), moved.end(), [](BodySlot* a, BodySlot* b) { return a->depth < b->depth; });
    for (BodySlot* bs : moved) {
        const btTransform& t = bs->body->getWorldTransform();
        const Quat q = fromBt(t.getRotation());
        Object& o = bs->rb->object();
        o.setRotation(q);
        o.setPosition(fromBt(t.getOrigin()) - q * bs->com);
    }
    for (BodySlot* bs : moved) {
        bs->written = nodePose(bs->rb->object());
        bs->stamp.take(bs->rb->object(), Vec3(0));
    }
    // Triggers riding on moving bodies keep up for the queries until the next step.
    if (ridersDirty) {
        riders.clear();
        for (auto& up : colliders)
            if (up->ownInWorld && up->owner) riders.push_back(up.get());
        ridersDirty = false;
    }
    for (ColliderSlot* rider : riders) {
        ColliderSlot& cs = *rider;
        if (cs.owner->kinematic) continue;
        Pose p;
        if (!colliderMoved(cs, p)) continue;
        cs.own->setWorldTransform(toBt(p));
        dyn.updateSingleAabb(cs.own.get());
        cs.pose = p;
        cs.movedAt = step;
    }
}

}  // namespace engine
