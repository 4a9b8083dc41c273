#pragma once
// grabdash --list-bindings: which scene object's control calls which component's
// operation, scene by scene, then in the templates the game makes while it runs.
#include "app/Options.h"

namespace app {

// Prints one line per binding; the exit status (2 for content that does not load).
int listBindings(const Options& options);

}  // namespace app
