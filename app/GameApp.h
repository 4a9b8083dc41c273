#pragma once
// Runs the game: sets up the world and its systems from the options, runs frames until
// a stop condition, writes the requested outputs and returns the exit status.
#include "app/Options.h"

namespace app {

// Exit statuses: 0 finished, 1 internal failure, 2 bad input.
int runGame(const Options& options);

}  // namespace app
