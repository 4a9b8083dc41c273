#include "game/hand/Anchor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/tween/TweenAnimation.h"
#include "game/hand/PlayerControl.h"
#include "game/hand/PlayerControl_2.h"
#include "game/heist/LevelManager.h"

REGISTER_COMPONENT(Anchor) {
    t.runsAfter<PlayerControl>("rides on the rope tip where this frame's aim turned the hand");
    t.runsAfter<PlayerControl_2>("rides on the rope tip where this frame's aim turned the hand");
}

namespace {
bool caught() { return LevelManager::Instance && LevelManager::Instance->isCatched; }
}  // namespace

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
        auto& physics = world().system<engine::PhysicsWorld>();
        // Triggers (alarm beams, launch pads) never stop the tip; it passes through them.
        auto hit = physics.sphereCast(prePos, kRadius, d, length, layerMask, engine::QueryTriggers::Ignore);
        // Touching our own collider first is no catch.
        if (hit && hit->object == &object()) hit.reset();
        enterCrossedTriggers(prePos, d, hit ? hit->distance : length);
        // An alarm has caught the thief on the way: the rope stays where it is.
        if (caught()) {
            hasItem = true;
            return;
        }
        if (hit && hit->object) {
            engine::Object& other = *hit->object;
            engine::Log::debug(other.name);
            if (auto* authored = other.getComponent<engine::TweenAnimation>()) authored->stop();
            setColliderEnabled(false);
            target = other.getComponent<Item>();
            hasItem = true;
            if (onImpact) onImpact();
        }
    }
    prePos = object().position();
}

// The tip moves far in one step, past thin triggers that the contact step would only
// see if it ended inside them; the sweep tells each trigger it crossed instead.
void Anchor::enterCrossedTriggers(const engine::Vec3& from, const engine::Vec3& d, float length) {
    engine::Collider* own = ownCollider();
    if (!own || !own->isActiveAndEnabled()) return;
    auto& physics = world().system<engine::PhysicsWorld>();
    std::vector<engine::Ref<engine::Collider>> crossed;
    for (const auto& h : physics.sphereCastAll(from, kRadius, d, length))
        if (h.collider && h.collider->isTrigger && h.object &&
            !physics.getIgnoreLayerCollision(object().layer, h.object->layer))
            crossed.emplace_back(h.collider);
    for (auto& trigger : crossed) {
        if (!trigger || !own->isActiveAndEnabled()) return;
        std::vector<engine::Ref<engine::Component>> comps;
        for (auto& c : trigger->object().components()) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (c && c->isActiveAndEnabled()) c->onTriggerEnter(*own);
    }
}

engine::Collider* Anchor::ownCollider() const { return object().getComponent<engine::Collider>(); }

void Anchor::setColliderEnabled(bool enabled) const {
    if (auto* c = ownCollider()) c->setEnabled(enabled);
}
