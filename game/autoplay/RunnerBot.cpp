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
    // The nearest hazard in the runner's lane ahead decides the side. A hazard spans x
    // from lo to hi; a wide one is looked for from farther off, to have room to go round.
    float nearest = 1e9f, left = 0, right = 0;
    auto consider = [&](float z, float lo, float hi, float halfWidth) {
        const float dz = z - at.z;
        const float l = lo - halfWidth - 0.9f, r = hi + halfWidth + 0.9f;
        if (dz < -0.6f || dz > 6.5f + (r - l) / 2 || at.x < l || at.x > r) return;
        if (dz < nearest) {
            nearest = dz;
            left = l;
            right = r;
        }
    };
    for (const auto& m : mines_) {
        if (!m || !m->object().activeInHierarchy()) continue;
        if (auto* c = m->object().getComponent<engine::Collider>(); c && c->enabled()) {
            const engine::Vec3 p = m->object().position();
            consider(p.z, p.x, p.x, 0.6f);
        }
    }
    for (size_t i = 0; i < traps_.size(); ++i)
        if (const auto& t = traps_[i]; t && t->object().activeInHierarchy())
            consider(t->object().position().z, trapSpan_[i].x, trapSpan_[i].y, 1.0f);
    if (nearest < 1e8f) {
        // Out by the nearer edge, hard, unless that edge is at the wall.
        float side = at.x - left < right - at.x ? -1.0f : 1.0f;
        if ((side < 0 ? -left : right) > 15.5f) side = -side;
        return side;
    }
    // Nothing ahead: drift back towards the middle of the course.
    return std::clamp(-at.x * 0.08f, -0.3f, 0.3f);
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
        trapSpan_.clear();
        for (const auto& t : traps_) trapSpan_.push_back(engine::Vec2{t->object().position().x});
    }
    for (size_t i = 0; i < traps_.size(); ++i)
        if (traps_[i]) {
            const float x = traps_[i]->object().position().x;
            trapSpan_[i] = {std::min(trapSpan_[i].x, x), std::max(trapSpan_[i].y, x)};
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
    // still inside the lamp's warning of the first rounds (a sixth of a green of 3.5 s).
    const bool red = redLampOn(level) || !level.isGreenLight;
    if (red && redSeenAt_ < 0) {
        redSeenAt_ = now;
        reaction_ = world.random.value() < 0.04f ? 0.5f : world.random.range(0.1f, 0.35f);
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
        input.move(thumb_ + engine::Vec2{steer() * reach, 0});
    } else if (holding_) {
        input.release();
        holding_ = false;
    }
}

}  // namespace game
