/*
 * Registers the hinge joint as a component; PhysicsWorld builds its constraint.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/ComponentRegistry.h"

using engine::HingeJoint;
REGISTER_COMPONENT(HingeJoint) {}
