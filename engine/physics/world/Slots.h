#pragma once
// Private to PhysicsWorld: what the world keeps per collider, body and joint, and how a
// Bullet collision object's user pointer leads back to them.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;

namespace physics_detail {

struct Pose {
    Vec3 p{0, 0, 0};
    Quat q{1, 0, 0, 0};
};

inline btTransform toBt(const Pose& p) { return physics_detail::toBt(p.p, p.q); }

inline Pose nodePose(const Object& o) { return {o.position(), o.rotation()}; }

inline int layerIndex(int layer) { return (layer >= 0 && layer < LayerMask::kLayers) ? layer : 0; }

// When a node's pose was last taken: a world pose is a function of the local transforms
// of the node and its ancestors alone, so while none of them is written it need not be
// worked out again (that walk up the tree is the dearest part of a step at rest).
class PoseStamp {
public:
    bool matches(const Object& o, const Vec3& center) const {
        return taken_ && center == center_ && o.poseSince(count_);
    }
    void take(const Object& o, const Vec3& center) {
        taken_ = true;
        center_ = center;
        count_ = o.transformCount();
    }

private:
    bool taken_ = false;
    unsigned long long count_ = 0;
    Vec3 center_{0, 0, 0};
};

// What a Bullet collision object's user pointer leads to.
struct CoTag {
    bool isBody = false;
    // The step before which it was last moved or put into Bullet's world.
    uint64_t movedAt = 0;
    // What the pair filter asks besides the bodies: the object's layer (taken before
    // each step) and whether it is a trigger (never a body).
    int layer = 0;
    bool trigger = false;
};

struct BodySlot;

struct ColliderSlot : CoTag {
    Collider* collider = nullptr;
    BodySlot* owner = nullptr;
    // Its object and the ancestors up to the owner's object (or the root): a re-parent
    // shows as a break in this chain.
    std::vector<const Object*> chain;
    ColliderShape key;   // the local shape it was built from
    ColliderShape dims;  // its world size (ray casts test against this exactly)
    Vec3 scale{1, 1, 1};
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers are objects of their own; solid parts of a body are
    // children of the body's compound shape.
    std::unique_ptr<btCollisionObject> own;
    bool ownInWorld = false;
    Pose pose;
    PoseStamp stamp;  // of the node pose last compared with `pose`
    // Object::transformCount() when its chain and scale were last checked.
    unsigned long long checkedAt = 0;
    bool checked = false;
    int child = -1;
    size_t index = 0;
};

struct BodySlot : CoTag {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> parts;
    Vec3 com{0, 0, 0};  // centre of mass from the node, in the node's rotated frame
    bool inWorld = false;
    bool dirty = true;
    // Switches as last applied.
    bool applied = false;
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true, freeze = false;
    Pose written;  // the node pose the body last wrote or took
    PoseStamp stamp;  // of the node pose last compared with `written`
    btVector3 preVelocity{0, 0, 0};
    bool awakeInStep = false;  // awake when the step began
    int depth = 0;
    unsigned long long depthAt = 0;  // Object::transformCount() when `depth` was counted
    bool depthKnown = false;
    size_t index = 0;
};

struct JointSlot {
    Joint* joint = nullptr;
    BodySlot* a = nullptr;
    BodySlot* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool framesKnown = false;
    const Rigidbody* framesFor = nullptr;
    btTransform frameA, frameB;  // in the node frames of A and B (B: the world when absent)
    size_t index = 0;
};

// The part of a body (by compound child index) or the collider a contact or hit names.
inline ColliderSlot* slotAt(const btCollisionObject* co, int index) {
    auto* tag = static_cast<CoTag*>(co->getUserPointer());
    if (!tag) return nullptr;
    if (!tag->isBody) return static_cast<ColliderSlot*>(tag);
    auto* bs = static_cast<BodySlot*>(tag);
    if (index >= 0 && size_t(index) < bs->parts.size()) return bs->parts[size_t(index)];
    return bs->parts.size() == 1 ? bs->parts[0] : nullptr;
}

inline BodySlot* bodyOfTag(const CoTag* t) {
    return t->isBody ? const_cast<BodySlot*>(static_cast<const BodySlot*>(t)) : static_cast<const ColliderSlot*>(t)->owner;
}

// Awake when the step began, or moved or put into the world since the last step: a
// pair of Bullet objects with neither side stirred keeps its contacts as the last step
// left them, as nothing in it moved.
inline bool stirred(const CoTag* t, uint64_t step) {
    if (t->movedAt == step) return true;
    const BodySlot* body = bodyOfTag(t);
    return body && (body->movedAt == step || body->awakeInStep);
}

// The tag of the Bullet object a collider is part of, or null when it is in none.
inline const CoTag* tagOf(const ColliderSlot* cs) {
    if (cs->ownInWorld) return cs;
    return cs->owner && cs->owner->inWorld ? cs->owner : nullptr;
}

}  // namespace physics_detail
}  // namespace engine
