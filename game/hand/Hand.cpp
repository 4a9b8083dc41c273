/*
 * Registers Hand with the component registry; it adds no behaviour.
 */
#include "game/hand/Hand.h"

#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(Hand) {}
