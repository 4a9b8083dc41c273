#pragma once
// What onCollisionEnter receives: the other side of a contact that has just begun.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Object* object = nullptr;        // its scene object
    Rigidbody* rigidbody = nullptr;  // the body it belongs to, if any
    Vec3 point{0, 0, 0};             // a world point of the contact
    Vec3 normal{0, 0, 0};            // unit, from the other collider towards the receiver
    // The other's velocity minus the receiver's, just before the step that made contact.
    Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace engine
