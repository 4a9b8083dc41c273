/*
 * Follows pointAnchor every frame and, every physics step, sweeps a small sphere from the last
 * position to the current one. The first foreign object hit ends the sweeping until the next
 * onEnable, and onImpact tells the owner.
 */
#include "game/hand/Anchor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenAnimation.h"

REGISTER_COMPONENT(Anchor) {}

void Anchor::onEnable() {
    // Starting from the present position keeps the first sweep from crossing the gap left since
    // the last arming.
    prePos = object().position();
    hasItem = false;
}

void Anchor::update() {
    if (!pointAnchor) return;
    object().setPosition(pointAnchor->position());
    object().setRotation(pointAnchor->rotation());
}

void Anchor::fixedUpdate() {
    if (hasItem) return;
    const engine::Vec3 now = object().position();
    const engine::Vec3 d = now - prePos;
    const float length = glm::length(d);
    if (length > 0) {
        auto hit = world().system<engine::PhysicsWorld>().sphereCast(prePos, kRadius, d, length, layerMask);
        // Touching our own collider first is no catch.
        if (hit && hit->object && hit->object != &object()) {
            engine::Object& other = *hit->object;
            engine::Log::debug(other.name);
            if (auto* authored = other.getComponent<engine::TweenAnimation>()) authored->stop();
            setColliderEnabled(false);
            // Stays null when the object hit has no Item. It must be set before onImpact, whose
            // handlers read it.
            target = other.getComponent<Item>();
            hasItem = true;
            if (onImpact) onImpact();
        }
    }
    prePos = object().position();
}

engine::Collider* Anchor::ownCollider() const { return object().getComponent<engine::Collider>(); }

void Anchor::setColliderEnabled(bool enabled) const {
    if (auto* c = ownCollider()) c->setEnabled(enabled);
}
