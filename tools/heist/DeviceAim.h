#pragma once
// Throws that send the rope through a device as a player aiming at it would: the rope
// leaves the hand, not the eye, so the aim goes to where the rope's own line through a
// point of the device ends. For the hand turned by a drag the aim ray and the rope share
// the hand's forward line; for the hand that points through the camera the finger goes
// where that end shows on the screen, and counts only when the camera's ray lands there.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/autoplay/HeistBot.h"
#include "game/autoplay/HeistBotPlan.h"
#include "game/hand/PlayerControl.h"
#include "game/hand/PlayerControl_2.h"
#include "tools/heist/HeistTrial.h"

namespace heist {

constexpr float kMaxDragPixels = 300;  // 45 degrees at 0.15 degree per pixel
constexpr float kOnTheSpot = 0.05f;    // how far the camera's ray may land from the rope's end

inline float hundredth(float x) { return std::round(x * 100) / 100; }

// Points inside a device's collider, its centre first, then across its face out to near
// its ends and up and down: another piece may hide all but an end of it.
inline std::vector<Vec3> pointsIn(const engine::Object& o) {
    auto* c = o.getComponent<engine::Collider>();
    if (!c) return {o.position()};
    const engine::ColliderShape s = c->worldShape();
    Vec3 half = s.halfExtents;
    if (s.kind != engine::ColliderShape::Kind::Box) half = Vec3(s.radius);
    std::vector<Vec3> out;
    for (const float b : {0.0f, 0.5f, -0.5f})
        for (const float a : {0.0f, 0.45f, -0.45f, 0.9f, -0.9f}) out.push_back(s.position + s.rotation * Vec3(a * half.x, b * half.y, 0));
    return out;
}

inline bool partOf(const engine::Object* hit, const engine::Object& device) {
    return hit && (hit == &device || device.isAncestorOf(hit));
}

// Where the rope's line from `from` through `q` ends: the first solid thing in `mask`,
// when the device is that thing or lies before it; none when something else is nearer.
inline std::optional<Vec3> endThrough(engine::World& world, const Vec3& from, const Vec3& q,
                                      const engine::Object& device, engine::LayerMask mask, float reach) {
    const Vec3 d = q - from;
    const float toQ = glm::length(d);
    if (toQ < 0.5f || toQ > reach) return std::nullopt;
    auto hit = world.system<engine::PhysicsWorld>().raycast(from, d, reach, mask, engine::QueryTriggers::Ignore);
    if (!hit) return from + d / toQ * reach;
    if (partOf(hit->object, device) || hit->distance > toQ) return hit->point;
    return std::nullopt;
}

inline std::vector<game::HeistThrow> throwsThrough(engine::World& world, const engine::Object& device) {
    std::vector<game::HeistThrow> out;
    if (auto* hand = world.findComponent<PlayerControl>()) {
        const Vec3 h = hand->object().position();
        for (const Vec3& q : pointsIn(device)) {
            if (!endThrough(world, h, q, device, hand->layer, hand->maxRaycast)) continue;
            const engine::Vec2 drag = game::HeistBot::DragFor(q - h);
            if (std::abs(drag.x) > kMaxDragPixels || std::abs(drag.y) > kMaxDragPixels) continue;
            game::HeistThrow t;
            t.drag = {std::round(drag.x * 10) / 10, std::round(drag.y * 10) / 10};
            out.push_back(t);
        }
        return out;
    }
    auto* hand = world.findComponent<PlayerControl_2>();
    if (!hand || !hand->mCamera) return out;
    const Vec3 from = hand->spiderRope ? hand->spiderRope->position() : hand->object().position();
    auto& physics = world.system<engine::PhysicsWorld>();
    for (const Vec3& q : pointsIn(device)) {
        const auto end = endThrough(world, from, q, device, hand->layer, hand->maxRaycast);
        if (!end) continue;
        // The finger can only point at what the camera sees.
        const Vec3 s = hand->mCamera->worldToScreenPoint(*end);
        if (s.z <= 0) continue;
        const engine::ScreenRay ray = hand->mCamera->screenPointToRay({s.x, s.y});
        auto seen = physics.raycast(ray.origin, ray.direction, hand->maxRaycast, hand->layer,
                                    engine::QueryTriggers::Ignore);
        if (!seen || glm::distance(seen->point, *end) > kOnTheSpot) continue;
        game::HeistThrow t;
        t.at = Vec3(hundredth(end->x), hundredth(end->y), hundredth(end->z));
        out.push_back(t);
    }
    return out;
}

}  // namespace heist
