#pragma once
// The end of a run: the outputs written at exit (the state dump) and the checks of the
// ones written along the way (events log, debug log, screenshots), said on stderr, then
// the one summary line on stdout, and the exit status.
#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

class ScreenshotSchedule;
class SceneTrail;

// 0 when every output was written; 1 when one was not; 128 plus the signal that stopped
// the run.
int reportRun(const engine::World& world, const Options& options, const ScreenshotSchedule& shots,
              const SceneTrail& trail);

}  // namespace app
