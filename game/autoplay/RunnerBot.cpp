#include "game/autoplay/RunnerBot.h"

#include <algorithm>
#include <cmath>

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
#include "game/runner/Player.h"
#include "game/runner/TrapObject.h"

namespace game {

REGISTER_AUTOPLAY(RunnerBot)

namespace {

Player* playersRunner(const GreenLightRedLight& level) {
    for (const auto& p : level.listPlayers)
        if (p && p->joystick) return p.get();
    return nullptr;
}

// The x a saw covers: where it stands, or the whole rail a sliding saw rides, as seen.
engine::Vec2 railSpan(const engine::Object& saw) {
    const float x = saw.position().x;
    const engine::Object* mount = saw.parent();
    const engine::Object* rail = mount ? mount->find("Rail") : nullptr;
    if (!rail) return {x, x};
    const float half = rail->lossyScale().x * 0.5f;
    return {std::min(x, rail->position().x - half), std::max(x, rail->position().x + half)};
}

bool redLampOn(const GreenLightRedLight& level) {
    return level.redLight && level.redLight->color.x > 0.5f && level.redLight->color.y < 0.5f;
}

}  // namespace

bool RunnerBot::wants(engine::World&) { return bool(GreenLightRedLight::Instance); }

void RunnerBot::reset() {
    sceneStart_ = -1;
    clickedPlay_ = false;
    holding_ = false;
    redSeenAt_ = -1;
}

RunnerLanes RunnerBot::course(float runnerRadius) const {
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
        const engine::Vec3 half = c->size * t->object().lossyScale() * 0.5f + runnerRadius;
        const float z = t->object().position().z;
        const engine::Vec2 span = railSpan(t->object());
        lanes.keepouts.push_back({span.x - half.x, span.y + half.x, z - half.z, z + half.z});
    }
    return lanes;
}

float RunnerBot::steer(const Player& me) const {
    const engine::Vec3 at = me.object().position();
    auto* body = me.object().getComponent<engine::CapsuleCollider>();
    const float lane = course(body ? body->radius : 0.35f).choose(at.x, at.z);
    // A lane away or more, the stick is hard over; nearer, it eases off so the runner
    // settles on the lane.
    return std::clamp(lane - at.x, -1.0f, 1.0f);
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
        for (TrapObject* t : world.findComponents<TrapObject>(true)) traps_.emplace_back(t);
    }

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
    const bool go = !red || now - redSeenAt_ < reaction_;
    const bool songOn = level.audioSource && level.audioSource->isPlaying();

    auto* rect = me->joystick->object().getComponent<engine::ui::RectTransform>();
    const engine::ui::UiRect zone = rect ? rect->screenRect() : engine::ui::UiRect{};
    const float reach = std::max(20.0f, std::min(zone.size().x, zone.size().y) * 0.45f);

    if (go && (songOn || red)) {
        if (!holding_) {
            thumb_ = thumb(world);
            input.press(thumb_);
            holding_ = true;
        }
        input.move(thumb_ + engine::Vec2{steer(*me) * reach, 0});
    } else if (holding_) {
        input.release();
        holding_ = false;
    }
}

}  // namespace game
