/*
 * Turns the object by a frame-time-scaled step each update, multiplied on the right so it follows
 * local axes.
 */
#include "game/screens/RotateObject.h"

#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(RotateObject) {}

void RotateObject::update() {
    object().setLocalRotation(object().localRotation() * engine::euler(rotateSpeed * deltaTime()));
}
