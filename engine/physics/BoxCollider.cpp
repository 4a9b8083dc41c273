/*
 * Supplies the box shape in the object's own space; world scale and pose are applied later by
 * Collider::worldShape.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {

ColliderShape BoxCollider::localShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // A negative size gives the same box as a positive one: -2 becomes a half extent of 1.
    s.halfExtents = glm::abs(size) * 0.5f;
    s.position = center;
    s.isTrigger = isTrigger;
    return s;
}

}  // namespace engine

using engine::BoxCollider;
REGISTER_COMPONENT(BoxCollider) {}
