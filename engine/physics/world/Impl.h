#pragma once
// Private to PhysicsWorld: its Bullet world and slots. Each concept lives in its own file
// of this folder: Bodies.cpp (slots and their Bullet objects), Joints.cpp, Poses.cpp
// (nodes to Bullet and back), Contacts.cpp (gathering and delivery), Queries.cpp (ray
// casts and sweeps), Layers.cpp (which pairs may touch).
#include <deque>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/world/Slots.h"

namespace engine {

namespace physics_detail {

// Decides per pair, every step, which objects need contacts at all (Layers.cpp).
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const uint32_t* ignore, const uint64_t* step)
        : btCollisionDispatcher(config), ignore_(ignore), step_(step) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const uint32_t* ignore_;
    const uint64_t* step_;
};

// Two colliders in contact, the lower address first.
struct PairKey {
    const ColliderSlot* a;
    const ColliderSlot* b;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    size_t operator()(const PairKey& k) const {
        const auto x = reinterpret_cast<uintptr_t>(k.a), y = reinterpret_cast<uintptr_t>(k.b);
        return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ y);
    }
};
inline PairKey ordered(const ColliderSlot* a, const ColliderSlot* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

struct SweepCallback;

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using ColliderSlot = physics_detail::ColliderSlot;
    using BodySlot = physics_detail::BodySlot;
    using JointSlot = physics_detail::JointSlot;
    using Pose = physics_detail::Pose;
    using PairKey = physics_detail::PairKey;

    uint32_t ignore[LayerMask::kLayers] = {};
    // The number of the coming step, so that slots can say they moved before it.
    uint64_t step = 1;
    btDefaultCollisionConfiguration config;
    physics_detail::Dispatcher dispatcher{&config, ignore, &step};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<JointSlot>> joints;
    bool structureDirty = true;
    bool ownersDirty = true;
    bool readdAll = false;
    Vec3 gravity{0, -9.81f, 0};
    // The pairs touching after the last step.
    std::vector<PairKey> contacts;

    struct Event {
        Ref<Collider> a, b;
        bool trigger = false;
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 0, 0};  // from b towards a
        Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    };
    struct ContactCandidate {
        PairKey key;
        ColliderSlot* a;
        ColliderSlot* b;
        bool trigger;
        bool touching;
        btVector3 point, normal;  // normal from b towards a
    };
    struct ContactScratch {
        std::vector<ContactCandidate> found;
        std::vector<int> table;
        std::vector<int> was;  // indices into `contacts`
        std::vector<PairKey> now;
        std::vector<Event> events;
        // The components of a receiver, one list per nested delivery (a deque keeps the
        // outer lists in place as it grows).
        std::deque<std::vector<Ref<Component>>> receivers;
        size_t depth = 0;
    } scratch;
    // The bodies writing their pose back this step.
    std::vector<BodySlot*> moved;
    // The colliders of their own that ride on a body (triggers below it), in the order
    // of `colliders`; made again after any collider or body joins, leaves or is rebuilt.
    std::vector<ColliderSlot*> riders;
    bool ridersDirty = true;

    Impl();
    ~Impl();

    // ---- slots and their Bullet objects (Bodies.cpp) ----
    BodySlot* findOwner(ColliderSlot& cs);
    bool chainIntact(const ColliderSlot& cs) const;
    void takeOutOfWorld(BodySlot& bs);
    void addToWorld(BodySlot& bs);
    void detachPart(ColliderSlot& cs);
    void rebuildCollider(ColliderSlot& cs, BodySlot* owner, const ColliderShape& key, const Vec3& scale, bool trigger);
    void rebuildBody(BodySlot& bs);
    void applySwitches(BodySlot& bs);
    void readdEverything();
    void syncStructure();

    // ---- joints (Joints.cpp) ----
    void removeJointConstraint(JointSlot& js);
    void buildJoint(JointSlot& js, BodySlot& a, BodySlot* b);
    void syncJoints();

    // ---- poses (Poses.cpp) ----
    Pose colliderPose(const Collider& c) const;
    bool colliderMoved(ColliderSlot& cs, Pose& p) const;
    void syncPoses();
    void writeBack();

    // ---- contacts (Contacts.cpp) ----
    const std::vector<Event>& gatherContacts();
    static bool deliverable(const Collider* c);
    void deliverSide(Collider& self, Collider& other, const Event& e, bool sideA);
    void deliver(const std::vector<Event>& events);
    void purgeContacts(const ColliderSlot* cs);

    // ---- queries (Queries.cpp) ----
    void sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, LayerMask mask,
               QueryTriggers triggers, physics_detail::SweepCallback& cb);
};

}  // namespace engine
