#pragma once
// A rigid body: the colliders on its object and below it (down to another body) move
// with it as one. Dynamic bodies are moved by the physics and write their pose to their
// node; kinematic ones follow their node (tweens included) and push dynamic ones.
// The switches below are read at every physics step; the operations act at once.
#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
}

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;            // linear damping, per second
    float angularDrag = 0.05f; // angular damping, per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // contacts and impulses never turn it

    template <class F>
    void fields(F& f) {
        f("mass", mass);
        f("drag", drag);
        f("angularDrag", angularDrag);
        f("useGravity", useGravity);
        f("isKinematic", isKinematic);
        f("freezeRotation", freezeRotation);
    }

    void onEnable() override;
    void onDisable() override;

    // Velocity of the centre of mass, units per second. Setting replaces all of it,
    // the vertical part included; a kinematic body's velocity comes from its motion.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    // A force applied over the next step, at the centre of mass.
    void addForce(const Vec3& force);
    // An impulse at the centre of mass: the velocity changes by impulse / mass now.
    void addImpulse(const Vec3& impulse);
    // An explosion: an impulse of `strength` pointing from the centre to the body's
    // centre of mass, falling linearly to nothing at `radius` from the centre (a radius
    // of 0 or less: full strength at any distance). upwardsModifier takes the centre that
    // much lower for the direction, which lifts the body.
    void addExplosionImpulse(float strength, const Vec3& center, float radius, float upwardsModifier = 0);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // World position of the centre of mass (the node's position when not in the world).
    Vec3 worldCenterOfMass() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::BodySlot* slot_ = nullptr;
    // Kept while the body is out of the world.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
