#pragma once
// The frames of a run, until one of its ends: the --until-scene scene started, the
// --run-for time reached, the game or the window asked to quit, or a stop signal.
#include <chrono>

#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

class Platform;
class ScreenshotSchedule;

// `untilSceneStarted` turns true when the --until-scene scene starts; the run ends with
// that frame. In a window, the debug log says how long after `started` the first frame
// was shown.
void runFrames(engine::World& world, Platform& platform, const Options& options, ScreenshotSchedule& shots,
               const bool& untilSceneStarted, std::chrono::steady_clock::time_point started);

}  // namespace app
