#include "app/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/StopSignal.h"
#include "app/WindowKeys.h"
#include "engine/EngineSystems.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenshotQueue.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"
#include "engine/store/SettingsStore.h"

namespace app {

Platform::Platform(engine::World& world, const Options& options, const std::filesystem::path& dataDir)
    : world_(world), options_(options), controls_(world) {
    // Bad input is refused before the store or any output is touched.
    engine::DeploymentSettings deployment;
    try {
        deployment.loadFile(engine::DeploymentSettings::resolvePath(options.settingsFile, world.content().root()));
    } catch (const engine::DeploymentSettingsError& e) {
        throw std::invalid_argument(e.what());
    }
    engine::installEngineSystems(world, std::move(deployment));
    auto& input = world.system<engine::Input>();
    if (!options.inputFile.empty()) input.setScript(engine::InputScript::loadFile(options.inputFile));

    auto& audio = world.system<engine::Audio>();
    if (!options.headless) audio.openDevice();
    if (!options.audioOut.empty()) {
        try {
            audio.startRecording(options.audioOut);
        } catch (const std::exception& e) {
            throw std::invalid_argument(std::string("--audio-out: ") + e.what());
        }
    }

    // A store that cannot be written still plays; it says why itself.
    auto& store = world.system<engine::SettingsStore>();
    store.open(dataDir);

    auto& events = world.system<engine::EventsLog>();
    if (!options.eventsFile.empty()) {
        if (!events.open(options.eventsFile))
            throw std::invalid_argument("--events: cannot write \"" + options.eventsFile + "\"");
    } else if (store.canSave()) {
        const std::string eventsPath = (dataDir / engine::EventsLog::kDefaultFileName).string();
        if (!events.open(eventsPath)) engine::Log::warning("events: cannot write " + eventsPath + "; they are not kept");
    }

    // Headless, the GL context is made only for a run that takes screenshots: most never
    // draw. Nothing may throw once the renderer holds the display: a throwing
    // constructor never runs ~Platform, which lets go of it.
    world.system<engine::Screen>().size = engine::Vec2(float(options.width), float(options.height));
    if (!options.headless)
        openDisplay();
#ifndef __EMSCRIPTEN__
    else if (!options.screenshots.empty())
        startOpeningDisplay();
#endif
}

Platform::~Platform() {
    if (opening_.joinable()) {
        // The run ended before its first screenshot: the renderer's programs still go
        // with the context they were made in.
        opening_.join();
        if (openedEarly_) {
            display_->makeCurrent();
            world_.system<engine::Renderer>().setDisplay(display_.get());
        }
    }
    if (shots_) {
        if (display_) display_->makeCurrent();
        shots_->finish();
        shots_.reset();
    }
    // The renderer frees its GL objects while the window's context still exists.
    if (auto* renderer = world_.findSystem<engine::Renderer>()) {
        if (display_) display_->makeCurrent();
        renderer->setDisplay(nullptr);
    }
}

engine::DisplayOptions Platform::displayOptions() const {
    engine::DisplayOptions d;
    d.headless = options_.headless;
    d.width = options_.width;
    d.height = options_.height;
    d.vsync = true;
    d.fitDesktop = true;
    if (!options_.headless && !placeFile_.path().empty()) d.place = placeFile_.read();
    return d;
}

// The context, its framebuffer and the renderer's programs take a software renderer a
// good part of a second: a thread makes them while the game plays towards its first
// screenshot, touching nothing of the world, and lets go of the context for this one.
void Platform::startOpeningDisplay() {
    displayTried_ = true;
    display_ = std::make_unique<engine::Display>();
    auto& renderer = world_.system<engine::Renderer>();
    opening_ = std::thread([this, &renderer, d = displayOptions()] {
        openedEarly_ = display_->create(d);
        if (!openedEarly_) return;
        renderer.prepare(*display_);
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    });
}

void Platform::openDisplay() {
    displayTried_ = true;
    display_ = std::make_unique<engine::Display>();
    adoptDisplay(display_->create(displayOptions()));
}

void Platform::adoptDisplay(bool created) {
    if (created) {
        display_->attachWorld(&world_);
        auto& input = world_.system<engine::Input>();
        display_->addEventListener([&input](const SDL_Event& e) { input.handleEvent(e); });
        display_->addEventListener([this](const SDL_Event& e) { answerKey(e); });
        display_->addEventListener([this](const SDL_Event& e) { controls_.handleEvent(e); });
        if (!options_.headless) controls_.openControllers();
        display_->setIcon(engine::Image::load((world_.content().root() / "icons" / "grabdash-64.png").string()));
        auto& renderer = world_.system<engine::Renderer>();
        renderer.setDisplay(display_.get());
        renderer.drawEveryFrame = !options_.headless;
    } else {
        // The game plays on without pictures; screenshots will say they failed.
        engine::Log::warning("no picture: " + display_->error());
        display_.reset();
    }
}

void Platform::beforeFrame(bool render, double dt) {
    if (render && opening_.joinable()) {
        opening_.join();
        if (openedEarly_) display_->makeCurrent();
        adoptDisplay(openedEarly_);
    }
    if (render && !display_ && !displayTried_) openDisplay();
    if (!display_) return;
    // A frame about to be drawn would cover the captured ones still unread.
    if (shots_) shots_->collect(render);
    display_->pumpEvents();
    controls_.update(dt);
    if (render) world_.system<engine::Renderer>().requestFrame();
}

void Platform::answerKey(const SDL_Event& e) {
    switch (windowKeyOf(e)) {
        case WindowKey::ToggleFullscreen: display_->toggleFullscreen(); break;
        case WindowKey::Back: pressBack(world_); break;
        case WindowKey::None: break;
    }
}

bool Platform::paused() const { return display_ && !options_.headless && display_->paused(); }

void Platform::waitWhilePaused() {
    // Timed from before the line is written: whoever reads it knows the pause had begun.
    const auto since = std::chrono::steady_clock::now();
    const std::string at = std::to_string(world_.clock.time) + " s of game time";
    engine::Log::info("window hidden or unfocused: paused at " + at);
    while (paused() && !quitRequested() && !stopSignal()) {
        display_->pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double away = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    engine::Log::info("window back after " + std::to_string(away) + " s: going on from " + at);
}

int Platform::frameCap(int target) const {
    target = std::max(1, target);
    // Without vsync the swap returns at once; pace the loop to the screen instead.
    if (display_ && !display_->vsync()) return std::min(target, display_->refreshRate());
    return target;
}

void Platform::afterFrame() {
    if (display_ && !options_.headless) display_->swap();
}

// Read back while the game goes on and encoded on a thread: a failure to write shows at
// finish().
bool Platform::screenshot(const std::string& file) {
    if (!display_) return false;
    if (!shots_) shots_ = std::make_unique<engine::ScreenshotQueue>(*display_);
    shots_->capture(file);
    return true;
}

bool Platform::quitRequested() const { return display_ && display_->quitRequested(); }

void Platform::finish() {
    if (display_ && !options_.headless && !placeFile_.path().empty()) placeFile_.write(display_->place());
    if (shots_) unwritten_ = shots_->finish();
    if (auto* audio = world_.findSystem<engine::Audio>()) audio->finishRecording();
    if (auto* events = world_.findSystem<engine::EventsLog>()) events->close();
}

}  // namespace app
