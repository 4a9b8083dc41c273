/*
 * Gathers what went wrong with the outputs of a run and turns it into messages and an exit status.
 * Most failures only set a flag, so that one run can report several of them before the summary
 * line. The flag decides between 0 and 1 at the end, unless a stop signal sets the status.
 */
#include "app/RunReport.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "app/OneLine.h"
#include "app/SceneTrail.h"
#include "app/ScreenshotSchedule.h"
#include "app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventsLog.h"

namespace app {

namespace {

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return bool(out);
}

}  // namespace

int reportRun(const engine::World& world, const Options& o, const ScreenshotSchedule& shots, const SceneTrail& trail) {
    bool outputFailed = false;
    const auto* events = world.findSystem<engine::EventsLog>();
    // A world without an events log reads as having no failure.
    const std::string eventsFailure = events ? events->writeFailure() : std::string();
    // Only a file asked for with --events makes the run fail; trouble with the default events file
    // does not change the status.
    if (!o.eventsFile.empty() && !eventsFailure.empty()) {
        std::fprintf(stderr, "grabdash: --events: \"%s\" could not be written (%s)\n", oneLine(o.eventsFile).c_str(),
                     oneLine(eventsFailure).c_str());
        outputFailed = true;
    }
    if (!o.logFile.empty() && engine::Log::fileWriteFailed()) {
        std::fprintf(stderr, "grabdash: --log: \"%s\" could not be written\n", oneLine(o.logFile).c_str());
        outputFailed = true;
    }
    // allTaken() prints a line itself for each screenshot the run ended too early for.
    if (!shots.allTaken(world.clock.time)) outputFailed = true;
    // Unlike the failures above, a state dump that cannot be written ends the report at once,
    // ahead of the summary line.
    if (!o.stateFile.empty() && !writeText(o.stateFile, world.dumpState().dump(1) + "\n")) {
        std::fprintf(stderr, "grabdash: --state: cannot write \"%s\"\n", oneLine(o.stateFile).c_str());
        return 1;
    }
    const std::string scenes = trail.text();
    std::printf("grabdash: %lld frames, %.2f s of game time, scenes:%s%s\n", world.clock.frameCount, world.clock.time,
                scenes.empty() ? "" : " ", scenes.c_str());
    // The signal comes before any failed output: signal 2 gives 130 even when the flag is set.
    if (stopSignal()) return 128 + stopSignal();  // as the shell reports a run ended by it
    return outputFailed ? 1 : 0;
}

}  // namespace app
