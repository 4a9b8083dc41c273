/*
 * Sets the marker's rotation and scale from the line between eye and marker.
 */
#include "game/hand/AimMarker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

REGISTER_COMPONENT(AimMarker) {}

void AimMarker::lateUpdate() {
    if (!eye) return;
    const engine::Vec3 sight = object().position() - eye->position();
    const float distance = glm::length(sight);
    // Too short a line gives no direction, so the last pose stays.
    if (distance < 1e-4f) return;
    object().setRotation(engine::lookRotation(sight));
    // With reference 8, a distance of 16 gives scale 2.
    const float s = distance / referenceDistance;
    object().setLocalScale({s, s, s});
}
