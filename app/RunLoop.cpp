/*
 * Drives the run one frame at a time. Each pass takes a step length from the pacer, finds the
 * screenshots due, readies the platform, advances the world, captures and then shows the frame.
 * The due screenshots have to be known before the frame, since they decide whether a headless
 * frame is drawn.
 */
#include "app/RunLoop.h"

#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/FrameRateLog.h"
#include "app/Platform.h"
#include "app/ScreenshotSchedule.h"
#include "app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

void runFrames(engine::World& world, Platform& platform, const Options& o, ScreenshotSchedule& shots,
               const bool& untilSceneStarted, std::chrono::steady_clock::time_point started) {
    FrameRateLog frameRate;
    FramePacer pacer(world, platform, o.headless);
    while (true) {
        const double dt = pacer.nextStep();
        // Screens due in this frame are rendered even headless.
        const std::vector<size_t> due = shots.dueIn(world.clock.time, dt);
        platform.beforeFrame(!due.empty(), dt);
        world.frame(dt);
        // Captured before afterFrame(), which swaps the window's buffers.
        shots.take(platform, due);
        platform.afterFrame();
        if (!o.headless) {
            if (world.clock.frameCount == 1)
                engine::Log::info("first frame shown " +
                                  std::to_string(std::chrono::duration<double, std::milli>(
                                                     std::chrono::steady_clock::now() - started)
                                                     .count()) +
                                  " ms after start");
            frameRate.frameShown(world);
        }
        // The ends are tested after a whole frame, so at least one frame runs. This flag is a
        // reference that is changed from outside this function.
        if (untilSceneStarted) break;
        // The small margin absorbs rounding in the summed steps: a clock at 299.9999999999 counts
        // as having reached 300.
        if (o.runFor && world.clock.time + 1e-9 >= *o.runFor) break;
        if (world.quitRequested || platform.quitRequested() || stopSignal()) break;
    }
}

}  // namespace app
