#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "app/DataDir.h"
#include "app/OneLine.h"
#include "app/FrameRateLog.h"
#include "app/Platform.h"
#include "app/RunLog.h"
#include "app/StopSignal.h"
#include "app/ThrowawayDataDir.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/services/EventsLog.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameStateSection.h"

namespace app {

namespace {

// A DISPLAY that cannot be opened counts as none.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return ((x && *x) || (w && *w)) && engine::Display::windowSystemAvailable();
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return bool(out);
}

}  // namespace

int runGame(const Options& given) {
    const auto started = std::chrono::steady_clock::now();
    Options o = given;
    if (!o.headless && !displayAvailable()) {
        std::fprintf(stderr, "grabdash: no display found, running headless\n");
        o.headless = true;
    }
    // A headless run with no stop condition would never end.
    if (o.headless && !o.runFor && o.untilScene.empty()) {
        std::fprintf(stderr, "grabdash: headless with no --run-for or --until-scene: stopping after 300 s of game time\n");
        o.runFor = 300;
    }
    for (const Screenshot& shot : o.screenshots)
        if (o.runFor && shot.time > *o.runFor) {
            std::fprintf(stderr, "grabdash: --screenshot: \"%s\" at %g s comes after the run ends at %g s\n",
                         oneLine(shot.file).c_str(), shot.time, *o.runFor);
            return 2;
        }
    engine::Log::setStderrLevel(o.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    // Everything is checked before anything is written: the logs open once the run is
    // accepted, with what was logged until then.
    auto early = std::make_unique<engine::LogCapture>();
    RunLog runLog;
    engine::Log::info("grabdash " GRABDASH_VERSION ", seed " + std::to_string(o.seed));

    try {
        auto content = std::make_shared<engine::Content>(o.contentDir.empty() ? engine::Content::defaultRoot()
                                                                              : std::filesystem::path(o.contentDir));
        engine::Log::info("content from " + content->root().string());
        const std::string first = o.scene.empty() ? content->firstScene() : o.scene;
        if (!content->hasScene(first)) {
            std::fprintf(stderr, "grabdash: --scene: there is no scene named \"%s\"\n", oneLine(first).c_str());
            return 2;
        }
        if (!o.untilScene.empty() && !content->hasScene(o.untilScene)) {
            std::fprintf(stderr, "grabdash: --until-scene: there is no scene named \"%s\"\n", oneLine(o.untilScene).c_str());
            return 2;
        }

        catchStopSignals();
        engine::World world(o.seed);
        world.setContent(content);
        world.clock.headlessStep = 1.0 / 60.0;
        world.clock.lockstep = o.headless;
        ThrowawayDataDir demoData;
        const bool demo = o.autoplay && o.dataDir.empty();
        const auto dataDir = demo ? demoData.create() : resolveDataDir(o.dataDir);
        if (demo) engine::Log::info("the demo plays with a throwaway data folder, " + dataDir.string());

        Platform platform(world, o, dataDir);
        if (!o.logFile.empty() && !engine::Log::openFile(o.logFile, early->lines())) {
            std::fprintf(stderr, "grabdash: --log: cannot write \"%s\"\n", oneLine(o.logFile).c_str());
            return 2;
        }
        runLog.open(RunLog::defaultFolder(), early->lines());
        early.reset();
        if (o.autoplay) game::Autoplay::install(world);
        world.addStateSection("game", [] { return gameStateSection(); });

        std::vector<std::string> visited;
        bool stopAfterFrame = false;
        world.onSceneLoaded.push_back([&](const std::string& name) {
            visited.push_back(name);
            engine::Log::info("scene " + name + " at " + std::to_string(world.clock.time));
            if (!o.untilScene.empty() && name == o.untilScene) stopAfterFrame = true;
        });

        world.loadSceneNow(first);

        FrameRateLog frameRate;
        std::set<size_t> shotsTaken;
        bool outputFailed = false;
        using Wall = std::chrono::steady_clock;
        auto last = Wall::now();
        while (true) {
            double dt;
            if (o.headless) {
                dt = world.clock.headlessStep;
            } else {
                if (platform.paused()) {
                    platform.waitWhilePaused();
                    last = Wall::now();
                }
                const int fps = platform.frameCap(world.clock.targetFrameRate);
                const auto minFrame = std::chrono::duration<double>(1.0 / fps);
                auto now = Wall::now();
                if (now - last < minFrame) std::this_thread::sleep_for(minFrame - (now - last));
                now = Wall::now();
                dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
                last = now;
            }
            // Screens due in this frame are rendered even headless.
            std::vector<size_t> due;
            for (size_t i = 0; i < o.screenshots.size(); ++i)
                if (!shotsTaken.count(i) && world.clock.time + dt + 1e-9 >= o.screenshots[i].time) due.push_back(i);
            platform.beforeFrame(!due.empty(), dt);
            world.frame(dt);
            for (size_t i : due) {
                shotsTaken.insert(i);
                if (!platform.screenshot(o.screenshots[i].file)) {
                    std::fprintf(stderr, "grabdash: --screenshot: \"%s\" could not be written\n",
                                 oneLine(o.screenshots[i].file).c_str());
                    outputFailed = true;
                }
            }
            platform.afterFrame();
            if (!o.headless) {
                if (world.clock.frameCount == 1)
                    engine::Log::info("first frame shown " +
                                      std::to_string(std::chrono::duration<double, std::milli>(Wall::now() - started).count()) +
                                      " ms after start");
                frameRate.frameShown(world);
            }
            if (stopAfterFrame) break;
            if (o.runFor && world.clock.time + 1e-9 >= *o.runFor) break;
            if (world.quitRequested || platform.quitRequested() || stopSignal()) break;
        }

        platform.finish();
        for (const std::string& file : platform.unwrittenScreenshots()) {
            std::fprintf(stderr, "grabdash: --screenshot: \"%s\" could not be written\n", file.c_str());
            outputFailed = true;
        }
        const std::string& eventsFailure = world.system<engine::EventsLog>().writeFailure();
        if (!o.eventsFile.empty() && !eventsFailure.empty()) {
            std::fprintf(stderr, "grabdash: --events: \"%s\" could not be written (%s)\n", oneLine(o.eventsFile).c_str(),
                         oneLine(eventsFailure).c_str());
            outputFailed = true;
        }
        if (!o.logFile.empty() && engine::Log::fileWriteFailed()) {
            std::fprintf(stderr, "grabdash: --log: \"%s\" could not be written\n", oneLine(o.logFile).c_str());
            outputFailed = true;
        }
        for (size_t i = 0; i < o.screenshots.size(); ++i)
            if (!shotsTaken.count(i)) {
                std::fprintf(stderr, "grabdash: --screenshot: \"%s\" was not taken: the run ended at %.2f s, before %g s\n",
                             oneLine(o.screenshots[i].file).c_str(), world.clock.time, o.screenshots[i].time);
                outputFailed = true;
            }
        if (!o.stateFile.empty() && !writeText(o.stateFile, world.dumpState().dump(1) + "\n")) {
            std::fprintf(stderr, "grabdash: --state: cannot write \"%s\"\n", oneLine(o.stateFile).c_str());
            return 1;
        }
        std::printf("grabdash: %lld frames, %.2f s of game time, scenes:", world.clock.frameCount, world.clock.time);
        for (const auto& v : visited) std::printf(" %s", v.c_str());
        std::printf("\n");
        if (stopSignal()) return 128 + stopSignal();  // as the shell reports a run ended by it
        return outputFailed ? 1 : 0;
    } catch (const InputError& e) {
        std::fprintf(stderr, "grabdash: %s\n", oneLine(e.what()).c_str());
        return 2;
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "grabdash: %s\n", oneLine(e.what()).c_str());
        return 2;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "grabdash: %s\n", oneLine(e.what()).c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grabdash: internal failure: %s\n", oneLine(e.what()).c_str());
        return 1;
    }
}

}  // namespace app
