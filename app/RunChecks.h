#pragma once
// What is settled and refused before a run writes anything: the options a run needs
// that were left out, and the ones that cannot work.
#include <optional>
#include <string>

#include "app/Options.h"

namespace engine {
class Content;
}

namespace app {

// Fills in what the run needs (headless with no display, a stop time for a headless run
// with none); the exit status when the options cannot work.
std::optional<int> settleOptions(Options& options);
// The scenes the options name exist in the content; the exit status when one does not.
std::optional<int> checkScenes(const engine::Content& content, const Options& options);
// The scene the run starts in.
std::string firstScene(const engine::Content& content, const Options& options);

}  // namespace app
