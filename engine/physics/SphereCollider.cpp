/*
 * Turns the radius, centre and trigger flag into a ColliderShape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {

ColliderShape SphereCollider::localShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A radius of -0.5 gives the same sphere as 0.5.
    s.radius = std::abs(radius);
    s.position = center;
    s.isTrigger = isTrigger;
    return s;
}

}  // namespace engine

using engine::SphereCollider;
REGISTER_COMPONENT(SphereCollider) {}
