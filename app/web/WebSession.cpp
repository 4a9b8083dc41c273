#include "app/web/WebSession.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "app/Platform.h"
#include "app/web/PageHooks.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameStateSection.h"

namespace app {

namespace {

constexpr double kMaxFrame = 0.1;  // a background tab's long pause is not one huge step
constexpr const char* kBootScene = "Splash";  // where the long-lived managers are made

}  // namespace

WebSession::WebSession(Options options) : options_(std::move(options)) {
    auto content = std::make_shared<engine::Content>(options_.contentDir);
    const std::string first = options_.scene.empty() ? content->firstScene() : options_.scene;
    if (!content->hasScene(first)) throw std::invalid_argument("scene: there is no scene named \"" + first + "\"");
    if (!options_.untilScene.empty() && !content->hasScene(options_.untilScene))
        throw std::invalid_argument("until-scene: there is no scene named \"" + options_.untilScene + "\"");

    world_ = std::make_unique<engine::World>(options_.seed);
    world_->setContent(content);
    world_->clock.headlessStep = 1.0 / 60.0;
    // In the page "headless" keeps the picture but steps game time by a fixed 1/60 s per
    // frame, so a seed and a script replay exactly.
    world_->clock.lockstep = options_.headless;

    platform_ = std::make_unique<Platform>(*world_, options_, options_.dataDir);
    // Every committed save reaches the browser's lasting storage at once; the demo's
    // throwaway folder is not kept.
    if (options_.dataDir == kPageDataDir)
        world_->system<engine::SettingsStore>().onFlushed = [] { EM_ASM(Module.grabdashPersist()); };
    if (options_.autoplay) game::Autoplay::install(*world_);
    world_->addStateSection("game", [] { return gameStateSection(); });
    // Levels and screens need the long-lived managers, which only the boot sequence makes.
    const std::string boot = content->firstScene();
    if (first != boot && first != kBootScene) sceneAfterBoot_ = first;
    world_->onSceneLoaded.push_back([this, boot](const std::string& name) {
        engine::Log::info("scene " + name + " at " + std::to_string(world_->clock.time));
        if (!sceneAfterBoot_.empty() && name != boot && name != kBootScene && name != sceneAfterBoot_) {
            world_->loadScene(sceneAfterBoot_);
            return;
        }
        if (name == sceneAfterBoot_) sceneAfterBoot_.clear();
        if (!options_.untilScene.empty() && name == options_.untilScene) stopAfterFrame_ = true;
    });
    world_->loadSceneNow(sceneAfterBoot_.empty() ? first : boot);
    lastWall_ = emscripten_get_now();
}

WebSession::~WebSession() = default;

bool WebSession::frame() {
    if (stopped_) return false;
    const double now = emscripten_get_now();
    const double dt = world_->clock.lockstep ? world_->clock.headlessStep : std::min(kMaxFrame, (now - lastWall_) / 1000);
    lastWall_ = now;
    if (paused_) {
        // The picture stays; events are still read, so a resize is followed.
        platform_->beforeFrame(false, 0);
        return true;
    }
    platform_->beforeFrame(true, dt);
    world_->frame(dt);
    platform_->afterFrame();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        EM_ASM(Module.grabdashFirstFrame());
    }
    const bool ranOut = options_.runFor && world_->clock.time + 1e-9 >= *options_.runFor;
    if (stopAfterFrame_ || ranOut || world_->quitRequested) {
        stopped_ = true;
        platform_->finish();
        flush();
    }
    return !stopped_;
}

std::string WebSession::state(bool objects) const {
    engine::Json s = world_->dumpState();
    if (!objects) s.erase("objects");
    s["stopped"] = stopped_;
    s["paused"] = paused_;
    s["saving"] = world_->system<engine::SettingsStore>().canSave();
    return s.dump();
}

std::string WebSession::centreOf(const std::string& name) const {
    const engine::Object* o = world_->find(name);
    const auto* rect = o ? o->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return "null";
    const engine::Vec2 c = rect->screenRect().center();
    return engine::Json::array({c.x, c.y}).dump();
}

void WebSession::flush() { world_->system<engine::SettingsStore>().flush(); }

void WebSession::stopSaving(const std::string& why) { world_->system<engine::SettingsStore>().stopSaving(why); }

bool WebSession::back() {
    if (world_->system<engine::ui::UiSystem>().back()) return true;
    return world_->activeSceneName().rfind("Level_", 0) != 0;
}

}  // namespace app
