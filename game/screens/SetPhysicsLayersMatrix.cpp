/*
 * Turns off collisions between layer 2 and itself in the shared physics world when the component
 * awakes.
 */
#include "game/screens/SetPhysicsLayersMatrix.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

REGISTER_COMPONENT(SetPhysicsLayersMatrix) {}

void SetPhysicsLayersMatrix::awake() { world().system<engine::PhysicsWorld>().ignoreLayerCollision(2, 2, true); }
