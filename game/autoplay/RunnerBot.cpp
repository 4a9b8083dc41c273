#include "game/autoplay/RunnerBot.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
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

float RunnerBot::steer() const {
    GreenLightRedLight& level = *GreenLightRedLight::Instance;
    Player* me = playersRunner(level);
    if (!me) return 0;
    const engine::Vec3 at = me->object().position();
    // The nearest hazard in the runner's lane ahead decides the side.
    float nearest = 1e9f, hazardX = 0, margin = 0;
    auto consider = [&](const engine::Vec3& p, float halfWidth) {
        const float dz = p.z - at.z;
        const float lane = halfWidth + 0.9f;
        if (dz < -0.6f || dz > 7.5f || std::fabs(p.x - at.x) > lane) return;
        if (dz < nearest) {
            nearest = dz;
            hazardX = p.x;
            margin = lane;
        }
    };
    for (const auto& m : mines_) {
        if (!m || !m->object().activeInHierarchy()) continue;
        if (auto* c = m->object().getComponent<engine::Collider>(); c && c->enabled()) consider(m->object().position(), 0.6f);
    }
    for (const auto& t : traps_)
        if (t && t->object().activeInHierarchy()) consider(t->object().position(), 1.0f);
    if (nearest < 1e8f) {
        // Away from it, hard; towards the middle when it is dead ahead.
        float side = at.x >= hazardX ? 1.0f : -1.0f;
        if (std::fabs(at.x - hazardX) < 0.2f) side = at.x > 0 ? -1.0f : 1.0f;
        if (std::fabs(at.x + side * margin) > 15) side = -side;
        return side;
    }
    // Nothing ahead: drift back towards the middle of the course.
    return std::clamp(-at.x * 0.08f, -0.3f, 0.3f);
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

    // Letting go takes a human moment after the red lamp lights; now and then far too long.
    const bool red = redLampOn(level) || !level.isGreenLight;
    if (red && redSeenAt_ < 0) {
        redSeenAt_ = now;
        reaction_ = world.random.value() < 0.04f ? 1.4f : world.random.range(0.1f, 0.35f);
    }
    if (!red) redSeenAt_ = -1;
    const bool go = !red || now - redSeenAt_ < reaction_;
    const bool songOn = level.audioSource && level.audioSource->isPlaying();

    auto* rect = me->joystick->object().getComponent<engine::ui::RectTransform>();
    const engine::ui::UiRect zone = rect ? rect->screenRect() : engine::ui::UiRect{};
    const engine::Vec2 centre = zone.center();
    const float reach = std::max(20.0f, std::min(zone.size().x, zone.size().y) * 0.45f);

    if (go && (songOn || red)) {
        const engine::Vec2 aim = centre + engine::Vec2{steer() * reach, 0};
        if (!holding_) {
            input.press(centre);
            holding_ = true;
        }
        input.move(aim);
    } else if (holding_) {
        input.release();
        holding_ = false;
    }
}

}  // namespace game
