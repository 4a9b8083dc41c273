// Joints: constraints between bodies, built once both are in the world, with frames taken
// from the poses the bodies had then.
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/Impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// A frame at `origin` whose axis `primary` is `p`, with `s` as near to axis `secondary` as
// can be.
btTransform frameFrom(const Vec3& origin, Vec3 p, Vec3 s, int primary, int secondary) {
    // An axis too short to normalise falls back to kRight, because dividing by a length near zero
    // would fill the frame with NaN.
    p = glm::length(p) > 1e-6f ? glm::normalize(p) : kRight;
    s = s - p * glm::dot(s, p);
    if (glm::length(s) < 1e-4f) {
        s = std::abs(p.y) < 0.9f ? kUp : kRight;
        s = s - p * glm::dot(s, p);
    }
    s = glm::normalize(s);
    Vec3 cols[3];
    cols[primary] = p;
    cols[secondary] = s;
    // The axes sum to 3, so 0 and 1 leave 2, where z = p cross s; 2 and 1 leave 0, where x = s
    // cross p.
    const int third = 3 - primary - secondary;
    // Right-handed basis in Bullet's sense: x cross y = z.
    cols[third] = (third == (primary + 2) % 3) ? glm::cross(p, s) : glm::cross(s, p);
    // btMatrix3x3 takes its numbers row by row, so each axis is spread down a column.
    btMatrix3x3 m(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z, cols[1].z, cols[2].z);
    return btTransform(m, physics_detail::toBt(origin));
}

}  // namespace

// Bullet's world holds only a raw pointer, so the constraint must leave it before being freed. The
// frames in the slot stay for a later rebuild.
void PhysicsWorld::Impl::removeJointConstraint(JointSlot& js) {
    if (!js.constraint) return;
    dyn.removeConstraint(js.constraint.get());
    js.constraint.reset();
}

void PhysicsWorld::Impl::buildJoint(JointSlot& js, BodySlot& a, BodySlot* b) {
    const Joint& j = *js.joint;
    const Rigidbody* rbB = b ? b->rb : nullptr;
    // Frames are taken once per connected body. A constraint rebuilt between the same two keeps
    // its first rest pose, even if the bodies have since drifted.
    if (!js.framesKnown || js.framesFor != rbB) {
        const Object& oa = a.rb->object();
        const Pose na = nodePose(oa);
        const Vec3 origin = na.p + na.q * (j.anchor * oa.lossyScale());
        btTransform world;
        if (auto* cone = dynamic_cast<const ConeTwistJoint*>(&j))
            world = frameFrom(origin, na.q * j.axis, na.q * cone->swingAxis, 0, 1);
        else
            world = frameFrom(origin, na.q * j.axis, na.q * kUp, 2, 1);
        js.frameA = toBt(na).inverse() * world;
        // With no second body the joint hangs from the world, so frameB is the world frame itself
        // and needs no centre of mass shift below.
        js.frameB = b ? toBt(nodePose(b->rb->object())).inverse() * world : world;
        js.framesKnown = true;
        js.framesFor = rbB;
    }
    // The frames are kept in node space; Bullet wants them from the centre of mass.
    const btTransform fa = btTransform(btQuaternion::getIdentity(), physics_detail::toBt(a.com)).inverse() * js.frameA;
    const btTransform fb =
        b ? btTransform(btQuaternion::getIdentity(), physics_detail::toBt(b->com)).inverse() * js.frameB : js.frameB;
    std::unique_ptr<btTypedConstraint> c;
    if (auto* cone = dynamic_cast<const ConeTwistJoint*>(&j)) {
        auto ct = b ? std::make_unique<btConeTwistConstraint>(*a.body, *b->body, fa, fb)
                    : std::make_unique<btConeTwistConstraint>(*a.body, fa);
        // Bullet's first span is about the frame's z axis, the second about its y axis
        // (our swingAxis).
        ct->setLimit(cone->swingSpan2 * kDeg2Rad, cone->swingSpan1 * kDeg2Rad, cone->twistSpan * kDeg2Rad);
        c = std::move(ct);
    } else if (auto* hinge = dynamic_cast<const HingeJoint*>(&j)) {
        auto h = b ? std::make_unique<btHingeConstraint>(*a.body, *b->body, fa, fb)
                   : std::make_unique<btHingeConstraint>(*a.body, fa);
        if (hinge->useLimits) h->setLimit(hinge->minAngle * kDeg2Rad, hinge->maxAngle * kDeg2Rad);
        c = std::move(h);
    } else {
        // A point joint uses only the frame origins, so its axes have no effect.
        c = b ? std::make_unique<btPoint2PointConstraint>(*a.body, *b->body, fa.getOrigin(), fb.getOrigin())
              : std::make_unique<btPoint2PointConstraint>(*a.body, fa.getOrigin());
    }
    // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
    dyn.addConstraint(c.get(), !j.enableCollision);
    js.constraint = std::move(c);
    js.a = &a;
    js.b = b;
}

void PhysicsWorld::Impl::syncJoints() {
    for (auto& up : joints) {
        JointSlot& js = *up;
        Rigidbody* ra = js.joint->object().getComponent<Rigidbody>();
        BodySlot* a = ra ? ra->slot_ : nullptr;
        Rigidbody* rbB = js.joint->connectedBody.get();
        BodySlot* b = rbB ? rbB->slot_ : nullptr;
        // No connected body means a joint to the world, but one that is set and not yet in the
        // world makes the joint wait. A body is never joined to itself.
        const bool want = a && a->inWorld && (!rbB || (b && b->inWorld)) && a != b;
        if (js.constraint && (!want || js.a != a || js.b != b)) removeJointConstraint(js);
        if (!want) {
            js.a = js.b = nullptr;
            continue;
        }
        if (!js.constraint) buildJoint(js, *a, b);
    }
}

// Only registers the joint; syncJoints builds the constraint later, once the bodies are in the
// world.
void PhysicsWorld::add(Joint& j) {
    if (j.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    slot->index = impl_->joints.size();
    j.physics_ = this;
    j.slot_ = slot.get();
    impl_->joints.push_back(std::move(slot));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Joint& j) {
    JointSlot* js = j.slot_;
    j.physics_ = nullptr;
    j.slot_ = nullptr;
    if (!js) return;
    Impl& im = *impl_;
    im.removeJointConstraint(*js);
    const size_t i = js->index;
    // The last slot fills the gap and takes its index: removing 1 of 4 moves slot 3 to 1. The
    // order of joints is not kept.
    if (i + 1 != im.joints.size()) {
        std::swap(im.joints[i], im.joints.back());
        im.joints[i]->index = i;
    }
    im.joints.pop_back();
}

// Pending structure changes are applied first, so the caller gets the current body; null without a
// slot.
void* PhysicsWorld::bodyOf(Rigidbody& rb) {
    BodySlot* bs = rb.slot_;
    if (!bs) return nullptr;
    if (impl_->structureDirty || bs->dirty || !bs->body) impl_->syncStructure();
    return bs->body.get();
}

bool PhysicsWorld::connected(const Joint& j) const { return j.slot_ && j.slot_->constraint; }

}  // namespace engine
