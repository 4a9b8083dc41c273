/*
 * Carries one run from options to exit status. The options are settled and the scenes checked
 * first; then the world, the platform and the logs are set up, the first scene is loaded, the
 * frames run, and the report is written. Local objects hold the run's state, and callbacks
 * registered on the world refer to them. Bad input ends with status 2 and other failures with
 * status 1, each with one line on stderr.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/DataDir.h"
#include "app/OneLine.h"
#include "app/Platform.h"
#include "app/RunChecks.h"
#include "app/RunLog.h"
#include "app/RunLoop.h"
#include "app/RunReport.h"
#include "app/SceneTrail.h"
#include "app/ScreenshotSchedule.h"
#include "app/StopSignal.h"
#include "app/ThrowawayDataDir.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameStateSection.h"

namespace app {

namespace {

int refuse(const std::exception& e) {
    std::fprintf(stderr, "grabdash: %s\n", oneLine(e.what()).c_str());
    return 2;
}

}  // namespace

int runGame(const Options& given) {
    const auto started = std::chrono::steady_clock::now();
    Options o = given;
    // May settle the run here, in which case its status is returned before any log or world
    // exists.
    if (const auto refused = settleOptions(o)) return *refused;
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
        if (const auto refused = checkScenes(*content, o)) return *refused;

        catchStopSignals();
        engine::World world(o.seed);
        world.setContent(content);
        world.clock.headlessStep = 1.0 / 60.0;
        world.clock.lockstep = o.headless;
        // Declared before the platform, so it is destroyed after it: the folder's owner outlives
        // the platform that was given the path.
        ThrowawayDataDir demoData;
        // A data folder named on the command line is used even by the demo; only without one does
        // autoplay get a throwaway.
        const bool demo = o.autoplay && o.dataDir.empty();
        const auto dataDir = demo ? demoData.create() : resolveDataDir(o.dataDir);
        if (demo) engine::Log::info("the demo plays with a throwaway data folder, " + dataDir.string());

        Platform platform(world, o, dataDir);
        if (!o.logFile.empty() && !engine::Log::openFile(o.logFile, early->lines())) {
            std::fprintf(stderr, "grabdash: --log: cannot write \"%s\"\n", oneLine(o.logFile).c_str());
            return 2;
        }
        runLog.open(RunLog::defaultFolder(), early->lines());
        // The capture ends only after both logs have been given its lines.
        early.reset();
        if (o.autoplay) game::Autoplay::install(world);
        world.addStateSection("game", [] { return gameStateSection(); });

        SceneTrail trail;
        bool untilSceneStarted = false;
        // Registered before the first scene loads, so that scene is in the trail too and can
        // itself satisfy --until-scene. The lambda holds trail and untilSceneStarted by reference,
        // so both must last as long as the world loads scenes.
        world.onSceneLoaded.push_back([&](const std::string& name) {
            trail.started(name);
            engine::Log::info("scene " + name + " at " + std::to_string(world.clock.time));
            if (!o.untilScene.empty() && name == o.untilScene) untilSceneStarted = true;
        });
        world.loadSceneNow(firstScene(*content, o));

        ScreenshotSchedule shots(o.screenshots);
        runFrames(world, platform, o, shots, untilSceneStarted, started);
        // Comes before the question about unwritten screenshots, so failures that turn up while
        // finishing still reach the report.
        platform.finish();
        shots.failedToWrite(platform.unwrittenScreenshots());
        return reportRun(world, o, shots, trail);
    } catch (const InputError& e) {
        return refuse(e);
    } catch (const engine::ContentError& e) {
        return refuse(e);
    } catch (const std::invalid_argument& e) {
        return refuse(e);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grabdash: internal failure: %s\n", oneLine(e.what()).c_str());
        return 1;
    }
}

}  // namespace app
