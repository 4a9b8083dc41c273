/*
 * Registers the cone twist joint as a component; PhysicsWorld builds its constraint.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/core/ComponentRegistry.h"

using engine::ConeTwistJoint;
REGISTER_COMPONENT(ConeTwistJoint) {}
