#pragma once
// The base of the collider shapes. A collider on an object with a Rigidbody, or below
// one, moves with that body; otherwise it is static and follows its node. A trigger
// reports contacts and pushes nothing. Disabling the component, or deactivating its
// object, takes it out of the world.
#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
}

class Collider : public Component {
public:
    ~Collider() override;

    Vec3 center{0, 0, 0};  // in the object's space, scaled with it
    bool isTrigger = false;

    template <class F>
    void fields(F& f) {
        f("center", center);
        f("isTrigger", isTrigger);
    }

    void onEnable() override;
    void onDisable() override;

    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    // The shape with the object's world pose and scale applied.
    ColliderShape worldShape() const;
    // The shape in the object's own space, before its scale; position is `center`.
    virtual ColliderShape localShape() const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::ColliderSlot* slot_ = nullptr;
};

}  // namespace engine
