#pragma once
// The physics of a World, on Bullet: rigid bodies, colliders, joints, contacts, queries
// and the layer collision switches. Got with world.system<PhysicsWorld>(); colliders and
// bodies join it by themselves when enabled.
//
// Each fixed step (after the components' fixedUpdate): static and kinematic colliders
// and triggers take the pose of their node, dynamic bodies that someone moved are put
// where their node is, Bullet steps, dynamic bodies write their pose back to their
// node, then contacts that have just begun are delivered to both objects
// (onTriggerEnter / onCollisionEnter), once per contact.
//
// Contact rules: a trigger contact needs a rigid body (dynamic or kinematic) on at least
// one side; a collision contact needs a dynamic body on at least one side. The
// colliders of one body never touch each other, and two layers whose collision is
// switched off never touch at all.
//
// Queries see the colliders as the last step left them (call syncTransforms() first to
// see nodes moved since); colliders added or removed since are taken into account.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class Joint;

namespace physics_detail {
struct ColliderSlot;
struct BodySlot;
struct JointSlot;
}  // namespace physics_detail

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void physicsStep(float dt) override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // Layer pairs that never collide nor trigger (queries ignore this; they use masks).
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;

    // The first collider a ray meets within maxDistance; `direction` need not be unit.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the ray enters within maxDistance, nearest first. A collider the
    // ray starts inside is not reported.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask = LayerMask::all(),
                                       QueryTriggers triggers = QueryTriggers::Collide);
    // The same into `hits` (cleared first), so that a caller asking every step can keep one list.
    void raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                    LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Collide);
    // A sphere of `radius` swept from `origin` along `direction` over `maxDistance`; the
    // hit's distance is how far its centre travelled. Continuous: nothing thinner than
    // the sweep is skipped. A zero-length sweep hits nothing.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance, LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the sphere meets on the way, nearest first.
    std::vector<RaycastHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, LayerMask mask = LayerMask::all(),
                                          QueryTriggers triggers = QueryTriggers::Collide);

    // Puts static and kinematic colliders where their nodes are now.
    void syncTransforms();

    // Every enabled collider with its world pose and size, for a debug drawing.
    std::vector<ColliderShape> debugShapes() const;

    size_t colliderCount() const;
    size_t bodyCount() const;
    // Dynamic bodies in the world that are not asleep.
    size_t awakeBodyCount() const;
    size_t jointCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    void add(Joint& j);
    void remove(Joint& j);

    // For Rigidbody: its Bullet body (built first when needed), or null.
    void* bodyOf(Rigidbody& rb);
    Rigidbody* ownerOf(const Collider& c) const;
    bool connected(const Joint& j) const;

    struct Impl;
    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
