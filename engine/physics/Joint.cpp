/*
 * Registers a joint with PhysicsWorld while it is enabled and removes it on disable or
 * destruction. The constraint itself is built at the world's next structure sync, so isConnected
 * can be false just after enabling.
 */
#include "engine/physics/Joint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
    if (physics_) physics_->remove(*this);
}

void Joint::onEnable() { world().system<PhysicsWorld>().add(*this); }

void Joint::onDisable() {
    if (physics_) physics_->remove(*this);
}

bool Joint::isConnected() const { return physics_ && physics_->connected(*this); }

}  // namespace engine
