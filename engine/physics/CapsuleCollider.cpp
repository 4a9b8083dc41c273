/*
 * Supplies the capsule shape in the object's own space, with its values brought into range first.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {

ColliderShape CapsuleCollider::localShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = std::abs(radius);
    // The height includes both caps, so it cannot be below the diameter: radius 0.5 with height
    // 0.6 gives 1, a sphere.
    s.height = std::max(std::abs(height), 2 * s.radius);
    s.axis = std::clamp(direction, 0, 2);
    s.position = center;
    s.isTrigger = isTrigger;
    return s;
}

}  // namespace engine

using engine::CapsuleCollider;
REGISTER_COMPONENT(CapsuleCollider) {}
