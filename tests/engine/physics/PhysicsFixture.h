/*
 * Builds the objects that the physics tests share and records what they are told. The builders
 * return references to objects created in the World, already placed and fitted with components,
 * and a test may change these before it calls step(). Contacts arrive in ContactLog during a step
 * and are read back through log().
 */
#pragma once
// Small physics scenes built in code.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Counts the contacts its object is told about.
struct ContactLog : Component {
    std::vector<std::string> triggers;    // names of the other objects
    std::vector<std::string> collisions;  // names of the other objects
    std::vector<Collision> hits;
    std::function<void(Collider&)> onTrigger;
    void onTriggerEnter(Collider& other) override {
        triggers.push_back(other.object().name);
        // Runs after the name is stored, so a callback that disables or destroys objects still
        // leaves this contact in the log.
        if (onTrigger) onTrigger(other);
    }
    void onCollisionEnter(Collision& c) override {
        collisions.push_back(c.object->name);
        hits.push_back(c);
    }
};

// Adds no Rigidbody and no ContactLog: the box is static, and a test that wants its contacts must
// add a log itself.
inline Object& box(World& w, const std::string& name, const Vec3& at, const Vec3& size, Object* parent = nullptr) {
    Object& o = w.createObject(name, parent);
    o.setPosition(at);
    o.addComponent<BoxCollider>()->size = size;
    return o;
}

inline Object& trigger(World& w, const std::string& name, const Vec3& at, const Vec3& size) {
    Object& o = box(w, name, at, size);
    o.getComponent<BoxCollider>()->isTrigger = true;
    o.addComponent<ContactLog>();
    return o;
}

inline Object& ball(World& w, const std::string& name, const Vec3& at, float radius = 0.5f, bool kinematic = false) {
    Object& o = w.createObject(name);
    o.setPosition(at);
    o.addComponent<SphereCollider>()->radius = radius;
    auto* rb = o.addComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    o.addComponent<ContactLog>();
    return o;
}

// The object must have a ContactLog, as trigger() and ball() give it; the pointer is dereferenced
// unchecked.
inline ContactLog& log(Object& o) { return *o.getComponent<ContactLog>(); }

// One frame of exactly one physics step.
inline void step(World& w, int n = 1) {
    for (int i = 0; i < n; ++i) w.frame(0.02);
}

}  // namespace physics_test
