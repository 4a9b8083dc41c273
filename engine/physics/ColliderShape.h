#pragma once
// A collider as the renderer's debug view draws it: kind, world pose and world size.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 position{0, 0, 0};  // world centre
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0, 0, 0};  // Box, along the rotated axes
    float radius = 0;           // Sphere, Capsule
    float height = 0;           // Capsule, end to end including the caps
    int axis = 1;               // Capsule: 0 x, 1 y, 2 z (of the rotation)
    bool isTrigger = false;
    bool attached = false;  // belongs to a rigid body
    int layer = 0;
    const Collider* collider = nullptr;
};

}  // namespace engine
