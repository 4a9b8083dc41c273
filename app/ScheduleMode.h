#pragma once
// grabdash --list-schedule: what runs in a frame, in order. First the engine's systems
// (within every phase the first listed runs first), then the component types that run
// after others wherever their objects stand, and why; then, scene by scene (or the one
// --scene names), the component types on each hook's list in the order they run. A
// scene is loaded after the first scene of the build, as in play, so the managers that
// survive scene loads stand first; nothing is run, played or saved.
#include "app/Options.h"

namespace app {

// Prints the schedule; the exit status (2 for content that does not load).
int listSchedule(const Options& options);

}  // namespace app
