#include "game/heist/KnockLimit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/heist/Radar.h"

REGISTER_COMPONENT(KnockLimit) {}

namespace {
// Closer than this to his place he has not been knocked.
constexpr float kSettled = 1e-3f;
// How fast his slide dies away, per second.
constexpr float kFooting = 6.0f;
// Settling into the floor by this much is the physics at rest, not a fall through it.
constexpr float kSink = 0.05f;
// Half his width: a fence's end that would touch him holds him too.
constexpr float kHalfWidth = 0.45f;
}  // namespace

void KnockLimit::start() { home_ = object().position(); }

void KnockLimit::fixedUpdate() { hold(true); }

void KnockLimit::update() { hold(false); }

void KnockLimit::findFences() {
    fencesFound_ = true;
    for (Radar* r : world().findComponents<Radar>())
        for (engine::Collider* c : r->object().getComponents<engine::Collider>())
            if (c->isTrigger) fences_.emplace_back(c);
}

void KnockLimit::hold(bool step) {
    auto* body = object().getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic) return;
    engine::Vec3 p = object().position();
    engine::Vec3 v = body->velocity();
    const engine::Vec3 p0 = p, v0 = v;

    const engine::Vec2 flat(v.x, v.z);
    const float speed = glm::length(flat);
    if (speed > maxSpeed) {
        v.x *= maxSpeed / speed;
        v.z *= maxSpeed / speed;
    }
    v.y = std::min(v.y, maxRise);
    // His feet drag on the floor: a knock carries him a step or two, not across the room.
    const float slow = !step ? 1.0f : std::exp(-kFooting * float(engine::Clock::kFixedStep));
    v.x *= slow;
    v.z *= slow;

    engine::Vec2 off(p.x - home_.x, p.z - home_.z);
    const float d = glm::length(off);
    if (d > reach) {
        off *= reach / d;
        p.x = home_.x + off.x;
        p.z = home_.z + off.y;
        // No speed further out.
        const engine::Vec2 out = off / reach;
        const float along = v.x * out.x + v.z * out.y;
        if (along > 0) {
            v.x -= along * out.x;
            v.z -= along * out.y;
        }
    }
    if (p.y < home_.y - kSink) {
        p.y = home_.y;
        v.y = std::max(v.y, 0.0f);
    }

    if (d > kSettled) {
        if (!fencesFound_) findFences();
        for (const auto& fence : fences_) {
            if (!fence || !fence->object().activeInHierarchy()) continue;
            const engine::ColliderShape s = fence->worldShape();
            const engine::Quat inv = glm::inverse(s.rotation);
            const engine::Vec3 h = inv * (home_ - s.position);
            engine::Vec3 l = inv * (p - s.position);
            // Across its thinnest side; only where he is within its span.
            int axis = 0;
            for (int a = 1; a < 3; ++a)
                if (s.halfExtents[a] < s.halfExtents[axis]) axis = a;
            bool within = true;
            for (int a = 0; a < 3; ++a)
                if (a != axis && a != 1 && std::fabs(l[a]) > s.halfExtents[a] + kHalfWidth) within = false;
            if (!within || std::fabs(h[axis]) < s.halfExtents[axis]) continue;
            const float side = h[axis] > 0 ? 1.0f : -1.0f;
            if (l[axis] * side >= 0) continue;
            l[axis] = 0;
            p = s.position + s.rotation * l;
            engine::Vec3 n(0);
            n[axis] = side;
            n = s.rotation * n;
            const float towards = glm::dot(v, n);
            if (towards < 0) v -= towards * n;
        }
    }

    if (p != p0) object().setPosition(p);
    if (v != v0) body->setVelocity(v);
}
