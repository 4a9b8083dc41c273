#include "game/autoplay/HeistBot.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/hand/PlayerControl.h"
#include "game/hand/PlayerControl_2.h"
#include "game/heist/CharacterControl.h"
#include "game/heist/Item.h"
#include "game/heist/LevelManager.h"
#include "game/heist/Radar.h"
#include "game/level/GUIManager.h"

namespace game {

REGISTER_AUTOPLAY(HeistBot)

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kDegreesPerPixel = 0.15f;
constexpr float kMaxTurn = 44;    // stay inside the hand's 45 degree limit
constexpr float kReach = 15;       // targets stand 4 to 15 units ahead
constexpr double kThinkTime = 0.15;
constexpr double kLookTime = 0.6;

// Where to aim at an object: its collider's centre.
Vec3 aimPoint(const engine::Object& o) {
    if (auto* c = o.getComponent<engine::Collider>()) return c->worldShape().position;
    return o.position();
}

bool hits(engine::World& world, const Vec3& from, const Vec3& to, const engine::Object& target, engine::LayerMask mask,
          float reach) {
    const Vec3 d = to - from;
    auto hit = world.system<engine::PhysicsWorld>().raycast(from, d, std::min(glm::length(d) + 1, reach), mask,
                                                            engine::QueryTriggers::Ignore);
    return hit && hit->object && (hit->object == &target || target.isAncestorOf(hit->object));
}

// Alarm beams between two points.
bool crossesAlarm(engine::World& world, const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-4f) return false;
    for (const auto& h : world.system<engine::PhysicsWorld>().sphereCastAll(from, 0.3f, d, len))
        if (h.object && h.object->getComponent<Radar>()) return true;
    return false;
}

}  // namespace

Vec2 HeistBot::DragFor(const Vec3& direction) {
    const Vec3 d = glm::normalize(direction);
    const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    const float up = std::asin(std::clamp(d.y, -1.0f, 1.0f)) * engine::kRad2Deg;
    return {yaw / kDegreesPerPixel, up / kDegreesPerPixel};
}

bool HeistBot::wants(engine::World& world) {
    return LevelManager::Instance && world.activeSceneName().rfind("Level_", 0) == 0 &&
           (world.findComponent<PlayerControl>() || world.findComponent<PlayerControl_2>());
}

void HeistBot::reset() {
    phase_ = Phase::Idle;
    target_.reset();
    frames_ = 0;
    nextAction_ = 0;
    playClicked_ = -1;
    sceneSeen_ = -1;
}

void HeistBot::step(engine::World& world) {
    auto gm = GameManager::Instance;
    if (!gm) return;
    if (sceneSeen_ < 0) sceneSeen_ = world.clock.time;
    if (gm->gameState != GameState::Running) {
        auto gui = GUIManager::Instance;
        const bool playShown = gui && gui->playButton && gui->playButton->activeInHierarchy();
        // A beat after the scene appears, as a player would.
        if (playShown && world.clock.time > sceneSeen_ + kLookTime &&
            (playClicked_ < 0 || world.clock.time > playClicked_ + 1)) {
            world.system<engine::Input>().click(gui->playButton->name);
            playClicked_ = world.clock.time;
        }
        if (phase_ != Phase::Idle) {
            world.system<engine::Input>().release();
            phase_ = Phase::Idle;
        }
        return;
    }
    if (world.findComponent<PlayerControl>()) stepHand(world);
    else stepSecondHand(world);
}

engine::Object* HeistBot::pickTarget(engine::World& world, const Vec3& from) {
    auto level = LevelManager::Instance;
    auto* hand = world.findComponent<PlayerControl>();
    const engine::LayerMask mask = hand ? hand->layer : engine::LayerMask::all();
    // The aim ray ends at the hand's reach; a throw past it would go astray.
    const float reach = hand ? std::min(kReach + 2, hand->maxRaycast) : kReach + 2;
    engine::Object* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    auto consider = [&](engine::Object& o, float score) {
        const Vec3 p = aimPoint(o);
        const Vec3 d = p - from;
        const float dist = glm::length(d);
        if (dist < 0.5f || dist > reach) return;
        const Vec2 drag = DragFor(d) * kDegreesPerPixel;
        if (std::abs(drag.x) > kMaxTurn || std::abs(drag.y) > kMaxTurn) return;
        if (hand && !hits(world, from, p, o, mask, reach)) return;
        if (crossesAlarm(world, from, p)) return;
        if (score > bestScore) {
            bestScore = score;
            best = &o;
        }
    };
    if (level->typeGame == TypeGame::Run) {
        // The farthest solid wall ahead whose flight stays clear of the alarms.
        for (Item* item : world.findComponents<Item>()) {
            engine::Object& o = item->object();
            if (item->typeItem != TypeItem::Wall || item->canBroken) continue;
            if (o.position().z < from.z + 1) continue;
            const Vec3 end(from.x, item->pointY, o.position().z + 1.5f);
            if (crossesAlarm(world, aimPoint(o), end)) continue;
            consider(o, o.position().z);
        }
        return best;
    }
    if (!level->currentCondition) return nullptr;
    for (auto& entry : level->currentCondition->listTargetItem)
        for (auto& m : entry.listItem)
            if (m && m->object().activeInHierarchy()) consider(m->object(), -glm::length(aimPoint(m->object()) - from));
    return best;
}

void HeistBot::stepHand(engine::World& world) {
    auto* hand = world.findComponent<PlayerControl>();
    auto& input = world.system<engine::Input>();
    if (world.clock.time < nextAction_) return;
    switch (phase_) {
        case Phase::Idle: {
            if (hand->isThrowing || (LevelManager::Instance && LevelManager::Instance->isCatched)) return;
            const Vec3 from = hand->object().position();
            target_ = pickTarget(world, from);
            if (!target_) return;
            input.press(press_);
            phase_ = Phase::Pressed;
            frames_ = 0;
            return;
        }
        case Phase::Pressed: {
            if (!target_) {
                input.release();
                phase_ = Phase::Idle;
                return;
            }
            const Vec3 from = hand->pointRay ? hand->pointRay->position() : hand->object().position();
            input.move(press_ + DragFor(aimPoint(*target_) - hand->object().position()));
            (void)from;
            phase_ = Phase::Aiming;
            frames_ = 0;
            return;
        }
        case Phase::Aiming: {
            ++frames_;
            // Let go once the aim rests on the target (or after a moment, whatever it shows).
            const bool onTarget = target_ && glm::length(hand->pointAim - aimPoint(*target_)) < 1.0f;
            if (onTarget || frames_ > 10) {
                input.release();
                phase_ = Phase::Idle;
                nextAction_ = world.clock.time + kThinkTime;
            }
            return;
        }
    }
}

void HeistBot::stepSecondHand(engine::World& world) {
    auto* pc = world.findComponent<PlayerControl_2>();
    auto& input = world.system<engine::Input>();
    if (world.clock.time < nextAction_ || !pc->mCamera) return;
    switch (phase_) {
        case Phase::Idle: {
            if (pc->isThrowing) return;
            const Vec3 from = pc->object().position();
            target_ = pickTarget(world, from);
            if (!target_) return;
            const Vec3 s = pc->mCamera->worldToScreenPoint(aimPoint(*target_));
            input.press({s.x, s.y});
            phase_ = Phase::Aiming;
            frames_ = 0;
            return;
        }
        case Phase::Pressed:
        case Phase::Aiming: {
            ++frames_;
            if (frames_ < 3) return;
            input.release();
            phase_ = Phase::Idle;
            nextAction_ = world.clock.time + kThinkTime;
            return;
        }
    }
}

}  // namespace game
