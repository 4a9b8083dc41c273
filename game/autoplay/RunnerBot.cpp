#include "game/autoplay/RunnerBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplay.h"
#include "game/level/GUIManager.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Mine.h"
#include "game/runner/MoveCharacter.h"
#include "game/runner/Player.h"
#include "game/runner/TrapObject.h"

namespace game {

REGISTER_AUTOPLAY(RunnerBot)

namespace {

// The runner to control is the first one with a joystick; callers must handle null when there is
// none.
Player* playersRunner(const GreenLightRedLight& level) {
    for (const auto& p : level.listPlayers)
        if (p && p->joystick) return p.get();
    return nullptr;
}

const engine::Object* railOf(const engine::Object& saw) {
    const engine::Object* mount = saw.parent();
    return mount ? mount->find("Rail") : nullptr;
}

// The x a saw covers: where it stands, or the whole rail a sliding saw rides, as seen.
engine::Vec2 railSpan(const engine::Object& saw) {
    const float x = saw.position().x;
    const engine::Object* rail = railOf(saw);
    if (!rail) return {x, x};
    const float half = rail->lossyScale().x * 0.5f;
    return {std::min(x, rail->position().x - half), std::max(x, rail->position().x + half)};
}

// Where something going at `v` from `x` between `lo` and `hi`, turning back at each end,
// is after `t` seconds.
float bounce(float x, float v, float lo, float hi, float t) {
    const float span = hi - lo;
    if (span <= 0) return lo;
    float u = std::fmod(x + v * t - lo, 2 * span);
    if (u < 0) u += 2 * span;
    return lo + (u <= span ? u : 2 * span - u);
}

float runnerRadius(const Player& me) {
    auto* body = me.object().getComponent<engine::CapsuleCollider>();
    return body ? body->radius : 0.35f;
}

// Half the size of a sliding saw's box, while the saw is shown.
std::optional<engine::Vec3> shownHalfSize(const engine::Ref<TrapObject>& trap) {
    if (!trap || !trap->object().activeInHierarchy()) return std::nullopt;
    const engine::Object& saw = trap->object();
    auto* c = saw.getComponent<engine::BoxCollider>();
    if (!c) return std::nullopt;
    return c->size * saw.lossyScale() * 0.5f;
}

// Judged by the colour the lamp shows, red above half and green below it; a level without a lamp
// image counts as not red.
bool redLampOn(const GreenLightRedLight& level) {
    return level.redLight && level.redLight->color.x > 0.5f && level.redLight->color.y < 0.5f;
}

}  // namespace

bool RunnerBot::wants(engine::World&) { return bool(GreenLightRedLight::Instance); }

void RunnerBot::reset() {
    sceneStart_ = -1;
    sliders_.clear();
    watchedAt_ = -1;
    clickedPlay_ = false;
    holding_ = false;
    redSeenAt_ = -1;
}

RunnerLanes RunnerBot::course(float runnerRadius, bool crossRails) const {
    RunnerLanes lanes;
    for (const auto& m : mines_) {
        if (!m || !m->object().activeInHierarchy()) continue;
        auto* c = m->object().getComponent<engine::SphereCollider>();
        if (!c || !c->enabled()) continue;
        const engine::Vec3 p = m->object().position();
        const float r = c->radius * m->object().lossyScale().x + runnerRadius;
        lanes.keepouts.push_back({p.x - r, p.x + r, p.z - r, p.z + r});
    }
    for (const auto& t : traps_) {
        if (!t || !t->object().activeInHierarchy()) continue;
        auto* c = t->object().getComponent<engine::BoxCollider>();
        if (!c || !c->enabled()) continue;
        if (crossRails && railOf(t->object())) continue;
        const engine::Vec3 half = c->size * t->object().lossyScale() * 0.5f + runnerRadius;
        const float z = t->object().position().z;
        const engine::Vec2 span = railSpan(t->object());
        lanes.keepouts.push_back({span.x - half.x, span.y + half.x, z - half.z, z + half.z});
    }
    return lanes;
}

float RunnerBot::lane(const Player& me, bool& crossRails) const {
    const engine::Vec3 at = me.object().position();
    // Round every rail with room to spare if it can; else through a rail, waiting for its
    // saw; else the same two only just missing what stands there.
    RunnerLanes::Way first{at.x, false};
    for (float margin : {RunnerLanes::kMargin, 0.0f})
        for (bool cross : {false, true}) {
            if (cross && sliders_.empty()) continue;
            RunnerLanes lanes = course(runnerRadius(me), cross);
            lanes.margin = margin;
            const RunnerLanes::Way way = lanes.way(at.x, at.z);
            if (margin == RunnerLanes::kMargin && !cross) first = way;
            if (way.clear) {
                crossRails = cross;
                return way.x;
            }
        }
    crossRails = false;
    return first.x;
}

bool RunnerBot::sawComing(const Player& me, float lane) const {
    const engine::Vec3 at = me.object().position();
    const float r = runnerRadius(me);
    const float run = me.moveCharacter ? me.moveCharacter->speed * float(engine::Clock::kFixedStep) : 5.0f;
    for (const Slider& s : sliders_) {
        if (!s.seen) continue;
        const auto half = shownHalfSize(s.saw);
        if (!half) continue;
        const engine::Object& saw = s.saw->object();
        // The stretch of z where the two touch, with a little room; the runner crosses it
        // at its speed, slower when it runs turned (45 degrees at most).
        const float reachZ = half->z + r + 0.2f;
        const float z0 = saw.position().z - reachZ - at.z, z1 = saw.position().z + reachZ - at.z;
        // Behind, or already on the rail, where standing is the one thing not to do.
        if (z0 < 0) continue;
        const float t0 = std::max(0.0f, z0 / run), t1 = z1 / (run * 0.7f);
        // Only what it is about to cross: farther on, the saw will have moved.
        if (t0 > 0.25f) continue;
        const engine::Vec2 span = railSpan(saw);
        const float lo = span.x + half->x, hi = span.y - half->x;
        const float x0 = std::min(at.x, lane), x1 = std::max(at.x, lane);
        const float clearance = half->x + r + 0.5f;
        for (float t = t0; t <= t1 + 0.3f; t += 0.02f) {
            const float sx = bounce(s.x, s.vx, lo, hi, t);
            if (sx > x0 - clearance && sx < x1 + clearance) return true;
        }
    }
    return false;
}

bool RunnerBot::onRail(const Player& me) const {
    const engine::Vec3 at = me.object().position();
    const float r = runnerRadius(me);
    for (const Slider& s : sliders_) {
        const auto half = shownHalfSize(s.saw);
        if (!half) continue;
        const engine::Object& saw = s.saw->object();
        const engine::Vec2 span = railSpan(saw);
        if (std::abs(at.z - saw.position().z) < half->z + r + 0.2f && at.x > span.x - half->x - r && at.x < span.y + half->x + r)
            return true;
    }
    return false;
}

void RunnerBot::watchSliders(double now) {
    const float dt = watchedAt_ < 0 ? 0 : float(now - watchedAt_);
    watchedAt_ = now;
    for (Slider& s : sliders_) {
        if (!s.saw) continue;
        const float x = s.saw->object().position().x;
        if (s.seen && dt > 0) s.vx = (x - s.x) / dt;
        s.seen = s.seen || dt > 0;
        s.x = x;
    }
}

engine::Vec2 RunnerBot::thumb(engine::World& world) const {
    Player* me = playersRunner(*GreenLightRedLight::Instance);
    auto* rect = me->joystick->object().getComponent<engine::ui::RectTransform>();
    if (!rect) return {0, 0};
    const engine::ui::UiRect zone = rect->screenRect();
    auto& ui = world.system<engine::ui::UiSystem>();
    for (float up = 0.5f; up < 1; up += 0.1f) {
        const engine::Vec2 p{zone.center().x, zone.min.y + up * zone.size().y};
        if (ui.route(p).level) return p;
    }
    return zone.center();
}

void RunnerBot::step(engine::World& world) {
    auto& input = world.system<engine::Input>();
    GreenLightRedLight& level = *GreenLightRedLight::Instance;
    const double now = world.clock.time;
    if (sceneStart_ < 0) {
        sceneStart_ = now;
        mines_.clear();
        traps_.clear();
        for (Mine* m : world.findComponents<Mine>(true)) mines_.emplace_back(m);
        for (TrapObject* t : world.findComponents<TrapObject>(true)) {
            traps_.emplace_back(t);
            if (railOf(t->object())) sliders_.push_back({engine::Ref<TrapObject>(t)});
        }
    }
    watchSliders(now);

    const GameState state = GreenLightRedLight::PlayState();
    if (state == GameState::Start) {
        if (!clickedPlay_ && now - sceneStart_ >= kThinkBeforePlay && GUIManager::Instance &&
            GUIManager::Instance->playButton && GUIManager::Instance->playButton->activeInHierarchy()) {
            input.click(GUIManager::Instance->playButton->name);
            clickedPlay_ = true;
        }
        return;
    }
    Player* me = playersRunner(level);
    if (state != GameState::Running || !me || !me->object().activeInHierarchy() || me->isGoal) {
        if (holding_) input.release();
        holding_ = false;
        return;
    }

    // Letting go takes a human moment after the red lamp lights; now and then a slow one,
    // still inside the lamp's warning of the first rounds (a sixth of a green of 3.5 s,
    // less the frames the blinking's waits run over).
    const bool red = redLampOn(level) || !level.isGreenLight;
    if (red && redSeenAt_ < 0) {
        redSeenAt_ = now;
        reaction_ = world.random.value() < 0.04f ? 0.4f : world.random.range(0.1f, 0.3f);
    }
    if (!red) redSeenAt_ = -1;
    bool go = !red || now - redSeenAt_ < reaction_;
    const bool songOn = level.audioSource && level.audioSource->isPlaying();
    bool crossRails = false;
    const float to = lane(*me, crossRails);
    // Through a rail the runner waits, standing, for the saw to be away from its lane, and
    // sets off only while no red is coming; once on the rail it runs on off it, red lamp or
    // not, while the light is still green.
    bool wait = false;
    if (crossRails && onRail(*me)) go = level.isGreenLight;
    else if (crossRails) wait = red || sawComing(*me, to);

    auto* rect = me->joystick->object().getComponent<engine::ui::RectTransform>();
    const engine::ui::UiRect zone = rect ? rect->screenRect() : engine::ui::UiRect{};
    const float reach = std::max(20.0f, std::min(zone.size().x, zone.size().y) * 0.45f);

    if (go && (songOn || red) && !wait) {
        if (!holding_) {
            thumb_ = thumb(world);
            input.press(thumb_);
            holding_ = true;
        }
        // Half a lane away or more, the stick is hard over, so the runner turns as sharply
        // as the way was planned; nearer, it eases off so the runner settles on the lane.
        input.move(thumb_ + engine::Vec2{std::clamp(2 * (to - me->object().position().x), -1.0f, 1.0f) * reach, 0});
    } else if (holding_) {
        input.release();
        holding_ = false;
    }
}

}  // namespace game
