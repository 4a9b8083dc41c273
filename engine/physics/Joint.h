#pragma once
// The base of the joints: ties the Rigidbody of this object to `connectedBody` (or to
// its place in the world when that is empty) at `anchor`. The joint's frame is taken
// from the poses the bodies have when it first comes into the world, so limits are
// measured from that pose.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct JointSlot;
}

class Joint : public Component {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0, 0, 0};   // in this object's space
    Vec3 axis{1, 0, 0};     // in this object's space: the hinge axis, or the twist axis
    bool enableCollision = false;  // whether the two bodies still touch each other

    template <class F>
    void fields(F& f) {
        f("connectedBody", connectedBody);
        f("anchor", anchor);
        f("axis", axis);
        f("enableCollision", enableCollision);
    }

    void onEnable() override;
    void onDisable() override;

    // Whether the joint holds its bodies at the moment (both are in the world).
    bool isConnected() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::JointSlot* slot_ = nullptr;
};

}  // namespace engine
