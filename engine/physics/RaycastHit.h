#pragma once
// One hit of a ray cast or sphere sweep. The pointers stay valid until the end of the
// frame (destruction is deferred to then); keep a Ref for longer.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct RaycastHit {
    Vec3 point{0, 0, 0};   // where the ray (or the swept sphere) touches the collider
    Vec3 normal{0, 0, 0};  // unit surface normal at that point
    float distance = 0;    // along the direction, from the origin (the sphere's centre)
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
