#include "game/screens/FirstHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/hand/PlayerControl.h"
#include "game/heist/LevelManager.h"
#include "game/runner/GreenLightRedLight.h"

REGISTER_COMPONENT(FirstHint) {}

namespace {

const char* keyOf(FirstHint::Kind kind) {
    return kind == FirstHint::Kind::Throw ? FirstHint::KEY_HINT_THROW : FirstHint::KEY_HINT_RUN;
}

bool running() { return GameManager::Instance && GameManager::Instance->gameState == GameState::Running; }

float outQuad(float u) { return 1 - (1 - u) * (1 - u); }

}  // namespace

bool FirstHint::Seen(const engine::SettingsStore& store, const char* key) {
    return store.hasKey(key) && store.hasKey(Constant::KEY_LEVEL);
}

void FirstHint::start() {
    const std::string& scene = world().activeSceneName();
    if (scene == throwLevel && LevelManager::Instance) kind_ = Kind::Throw;
    else if (scene == runLevel && GreenLightRedLight::Instance) kind_ = Kind::Run;
    if (kind_ != Kind::None && Seen(world().system<engine::SettingsStore>(), keyOf(kind_))) kind_ = Kind::None;
    if (finger) fingerHome_ = finger->anchoredPosition;
    if (label) label->setText(kind_ == Kind::Run ? kRunText : kThrowText);
    if (root) root->setActive(false);
    if (kind_ == Kind::None) setEnabled(false);
}

bool FirstHint::Done() const {
    if (kind_ == Kind::Throw) {
        const GameManager* gm = GameManager::Instance.get();
        return gm && gm->player && gm->player->isThrowing;
    }
    const GreenLightRedLight* lights = GreenLightRedLight::Instance.get();
    return lights && running() && !lights->isGreenLight;
}

void FirstHint::Finish(bool learned) {
    if (learned) {
        auto& store = world().system<engine::SettingsStore>();
        store.setInt(keyOf(kind_), 1);
        // A store without "Level" is progress reset, which brings the hints back; the level
        // goes in with the lesson, so a player who quits before the first win keeps it.
        if (!store.hasKey(Constant::KEY_LEVEL) && GameManager::Instance)
            store.setInt(Constant::KEY_LEVEL, GameManager::Instance->currentLevel);
        store.flush();
    }
    if (root) root->setActive(false);
    setEnabled(false);
}

void FirstHint::update() {
    if (Done()) {
        Finish(true);
        return;
    }
    // The hint waits for the level to run, and goes unlearned if the level ends first.
    if (GameManager::Instance && GameManager::Instance->gameState == GameState::GameOver) {
        Finish(false);
        return;
    }
    // Out of the way while the player's own finger is down: the aim must be seen.
    const GameManager* gm = GameManager::Instance.get();
    const bool aiming = gm && gm->player && gm->player->isPressed;
    const bool show = running() && !aiming;
    if (root && root->activeSelf() != show) root->setActive(show);
    if (show) Animate();
}

void FirstHint::Animate() {
    clock_ += deltaTime();
    if (!finger) return;
    float pressed = 1, alpha = 1;
    engine::Vec2 offset{0, 0};
    if (kind_ == Kind::Throw) {
        // Press, drag down and to the side, let go, come back: 2 s.
        const float t = std::fmod(clock_, 2.0f);
        pressed = t < 1.4f ? 0.85f : 1.0f;
        offset = engine::Vec2(-70, -190) * outQuad(std::clamp((t - 0.3f) / 1.0f, 0.0f, 1.0f));
        alpha = t < 1.6f ? 1 : std::max(0.0f, 1 - (t - 1.6f) / 0.4f);
    } else {
        // Held down, breathing, so it reads as "keep pressing".
        pressed = 0.88f + 0.06f * std::sin(clock_ * 6.0f);
    }
    finger->anchoredPosition = fingerHome_ + offset;
    finger->object().setLocalScale(engine::Vec3(pressed, pressed, 1));
    if (fingerImage) fingerImage->color.w = alpha;
}
