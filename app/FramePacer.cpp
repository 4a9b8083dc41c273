/*
 * Gives each frame its time step and, in a window, sleeps first when the frame cap has not yet
 * been reached.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

#include "app/Platform.h"
#include "engine/core/World.h"

namespace app {

double FramePacer::nextStep() {
    if (headless_) return world_.clock.headlessStep;
    if (platform_.paused()) {
        platform_.waitWhilePaused();
        last_ = Wall::now();
    }
    const int fps = platform_.frameCap(world_.clock.targetFrameRate);
    const auto minFrame = std::chrono::duration<double>(1.0 / fps);
    auto now = Wall::now();
    if (now - last_ < minFrame) std::this_thread::sleep_for(minFrame - (now - last_));
    // Read again because a sleep can overrun; the step then covers the time that really passed.
    now = Wall::now();
    const double dt = std::min(0.1, std::chrono::duration<double>(now - last_).count());
    last_ = now;
    return dt;
}

}  // namespace app
