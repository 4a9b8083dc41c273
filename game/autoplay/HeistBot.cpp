/*
 * Plays heist levels through simulated touch input, driven by a small state machine that moves on
 * with each call of step(). While the game is not running, step() only clicks the play button.
 * Once it runs, step() waits for ready(), takes a throw from nextThrow() and carries it through
 * press, drag and release over later calls. Throws come from a list first and then, if allowed,
 * from a search that scores targets in pickTarget(). reset() also drops a list handed to play(),
 * so play() has to come after it.
 */
#include "game/autoplay/HeistBot.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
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
constexpr double kThinkTime = 0.3;
constexpr double kMaxWait = 3;     // a guard still rolling after that is left to roll
constexpr double kLookTime = 0.6;
constexpr int kHoldFrames = 6;     // the finger rests on its aim a tenth of a second
constexpr float kAtRest = 0.05f;   // units per second

// Where to aim at an object: its collider's centre.
Vec3 aimPoint(const engine::Object& o) {
    if (auto* c = o.getComponent<engine::Collider>()) return c->worldShape().position;
    return o.position();
}

// The ray runs one unit past the aim point, or up to the reach if that is shorter. A hit on a
// child of the target counts too, since its collider may sit below it in the hierarchy.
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
    // Points this close give the sweep no usable direction, so they count as crossing nothing.
    if (len < 1e-4f) return false;
    for (const auto& h : world.system<engine::PhysicsWorld>().sphereCastAll(from, 0.3f, d, len))
        if (h.object && h.object->getComponent<Radar>()) return true;
    return false;
}

}  // namespace

// Yaw is measured from +z towards +x and pitch from the horizontal, each divided by the degrees
// one pixel turns. The direction (1, 0, 1) has a yaw of 45 degrees, so it gives a drag of 300
// pixels right and 0 up. The clamp keeps rounding in the normalized y from handing asin a value
// just outside its range.
Vec2 HeistBot::DragFor(const Vec3& direction) {
    const Vec3 d = glm::normalize(direction);
    const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    const float up = std::asin(std::clamp(d.y, -1.0f, 1.0f)) * engine::kRad2Deg;
    return {yaw / kDegreesPerPixel, up / kDegreesPerPixel};
}

// Inactive objects, objects without a rigidbody and kinematic bodies count as still, so only
// bodies moved by physics can hold up the next throw.
bool HeistBot::Settled(engine::World& world) {
    if (auto* hand = world.findComponent<PlayerControl>(); hand && hand->isThrowing) return false;
    if (auto* hand = world.findComponent<PlayerControl_2>(); hand && hand->isThrowing) return false;
    auto moving = [](engine::Component& c) {
        if (!c.object().activeInHierarchy()) return false;
        auto* body = c.object().getComponent<engine::Rigidbody>();
        return body && !body->isKinematic && glm::length(body->velocity()) > kAtRest;
    };
    for (Item* item : world.findComponents<Item>())
        if (moving(*item)) return false;
    for (CharacterControl* guard : world.findComponents<CharacterControl>())
        if (moving(*guard)) return false;
    return true;
}

bool HeistBot::wants(engine::World& world) {
    return LevelManager::Instance && world.activeSceneName().rfind("Level_", 0) == 0 &&
           (world.findComponent<PlayerControl>() || world.findComponent<PlayerControl_2>());
}

// A time of -1 means not set yet; step() and ready() test for a negative value and then store the
// current clock.
void HeistBot::reset() {
    phase_ = Phase::Idle;
    plan_.clear();
    planNext_ = 0;
    planGiven_ = false;
    planLoaded_ = false;
    thenSearch_ = true;
    thrown_ = 0;
    frames_ = 0;
    readySince_ = -1;
    playClicked_ = -1;
    sceneSeen_ = -1;
}

// Setting planGiven_ keeps nextThrow() from loading the recorded solution over this list. With an
// empty list and thenSearch true, the bot goes straight to searching.
void HeistBot::play(HeistPlan plan, bool thenSearch) {
    plan_ = std::move(plan);
    planNext_ = 0;
    planGiven_ = true;
    thenSearch_ = thenSearch;
}

// planNext_ moves on when a throw is taken, not when it is released, so the phase must be Idle too
// before the last throw counts as done.
bool HeistBot::planDone(engine::World& world) const {
    return planNext_ >= plan_.size() && phase_ == Phase::Idle && Settled(world);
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
            // The time is kept so that a button still showing is clicked again, but only after
            // more than a second.
            playClicked_ = world.clock.time;
        }
        // If the game stops running in the middle of a throw, the finger is lifted so that the
        // input does not stay pressed. Such a throw is not added to thrown_.
        if (phase_ != Phase::Idle) {
            world.system<engine::Input>().release();
            phase_ = Phase::Idle;
        }
        return;
    }
    auto& input = world.system<engine::Input>();
    // Press, move and release fall in separate calls. With the press in call 0, the move comes in
    // call 1 and the release in call 7, the sixth call spent in Aiming.
    switch (phase_) {
        case Phase::Idle: {
            if (!ready(world)) return;
            const auto t = nextThrow(world);
            if (!t) return;
            current_ = *t;
            engine::Vec2 at = current_.press;
            if (current_.at) {
                auto* pc = world.findComponent<PlayerControl_2>();
                if (!pc || !pc->mCamera) return;
                // The point is projected at the moment of the press, so it fits where the camera
                // stands now and not where it stood when the throw was written down.
                const Vec3 s = pc->mCamera->worldToScreenPoint(*current_.at);
                at = {s.x, s.y};
            }
            input.press(at);
            phase_ = Phase::Pressed;
            frames_ = 0;
            return;
        }
        case Phase::Pressed:
            if (!current_.at) input.move(current_.press + current_.drag);
            phase_ = Phase::Aiming;
            return;
        case Phase::Aiming:
            if (++frames_ < kHoldFrames) return;
            input.release();
            ++thrown_;
            phase_ = Phase::Idle;
            // Clearing this makes ready() start a new wait for the next throw.
            readySince_ = -1;
            return;
    }
}

// Still for a moment: the throw before has ended and what it moved has come to rest
// (or stopped mattering: a guard may roll for a while).
bool HeistBot::ready(engine::World& world) {
    const auto level = LevelManager::Instance;
    if (level && level->isCatched) return false;
    auto* hand = world.findComponent<PlayerControl>();
    auto* hand2 = world.findComponent<PlayerControl_2>();
    if ((hand && hand->isThrowing) || (hand2 && hand2->isThrowing)) {
        readySince_ = -1;
        return false;
    }
    if (readySince_ < 0) readySince_ = world.clock.time;
    const double still = world.clock.time - readySince_;
    // The wait counts from when the hands were first seen idle, not from when things came to rest.
    // If that was at 10 s, items at rest by 10.1 s allow a throw at 10.3 s, items at rest at 11.2
    // s allow it then, and a guard that keeps rolling holds it up until 13 s.
    return still >= kThinkTime && (Settled(world) || still >= kMaxWait);
}

std::optional<HeistThrow> HeistBot::nextThrow(engine::World& world) {
    if (!planGiven_ && !planLoaded_) {
        // Set before the attempt, so a level without a usable solution is looked up once and not
        // again for every throw.
        planLoaded_ = true;
        auto gm = GameManager::Instance;
        auto level = LevelManager::Instance;
        if (gm && level)
            if (auto recorded = HeistSolutions::Recorded(world.content(), world.activeSceneName(),
                                                         LevelManager::VariantIndex(gm->currentRound, level->maxLoop)))
                plan_ = *recorded;
    }
    if (planNext_ < plan_.size()) return plan_[planNext_++];
    if (!thenSearch_) return std::nullopt;
    return searchThrow(world);
}

// The first kind of hand gets a drag from the default press point, the second a world point that
// step() projects. With neither hand or no target there is no throw, and step() asks again on its
// next call.
std::optional<HeistThrow> HeistBot::searchThrow(engine::World& world) {
    if (auto* hand = world.findComponent<PlayerControl>()) {
        engine::Object* target = pickTarget(world, hand->object().position());
        if (!target) return std::nullopt;
        HeistThrow t;
        t.drag = DragFor(aimPoint(*target) - hand->object().position());
        return t;
    }
    if (auto* pc = world.findComponent<PlayerControl_2>()) {
        engine::Object* target = pickTarget(world, pc->object().position());
        if (!target) return std::nullopt;
        HeistThrow t;
        t.at = aimPoint(*target);
        return t;
    }
    return std::nullopt;
}

engine::Object* HeistBot::pickTarget(engine::World& world, const Vec3& from) {
    auto level = LevelManager::Instance;
    auto* hand = world.findComponent<PlayerControl>();
    const engine::LayerMask mask = hand ? hand->layer : engine::LayerMask::all();
    // The aim ray ends at the hand's reach; a throw past it would go astray.
    const float reach = hand ? std::min(kReach + 2, hand->maxRaycast) : kReach + 2;
    engine::Object* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    // Keeps the best-scoring object that passes the distance, angle and alarm tests. The line of
    // sight is tested only for the first kind of hand. The score must be strictly higher to
    // replace the best, so the first of two equals stays.
    auto consider = [&](engine::Object& o, float score) {
        const Vec3 p = aimPoint(o);
        const Vec3 d = p - from;
        const float dist = glm::length(d);
        if (dist < 0.5f || dist > reach) return;
        // Multiplying the pixels back gives yaw and pitch in degrees, to compare with the turn
        // limit.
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
            // The score is the wall's z, so the farthest one wins.
            consider(o, o.position().z);
        }
        return best;
    }
    if (!level->currentCondition) return nullptr;
    // The score is the negative distance, so the nearest target wins: one 6 units away scores -6
    // and beats one 9 units away at -9.
    for (auto& entry : level->currentCondition->listTargetItem)
        for (auto& m : entry.listItem)
            if (m && m->object().activeInHierarchy()) consider(m->object(), -glm::length(aimPoint(m->object()) - from));
    return best;
}

}  // namespace game
