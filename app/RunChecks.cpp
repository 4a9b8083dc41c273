/*
 * Settles the options of a run and refuses the ones that cannot work. The checks return an exit
 * status to stop with, or nothing when the run may go on. settleOptions() edits the options in
 * place and its steps depend on their order: having no display makes the run headless, a headless
 * run may be given a stop time, and the screenshot times are then held against that stop time.
 */
#include "app/RunChecks.h"

#include <cstdio>
#include <cstdlib>

#include "app/OneLine.h"
#include "engine/core/Content.h"
#include "engine/render/Display.h"

namespace app {

namespace {

// A DISPLAY that cannot be opened counts as none.
bool displayAvailable() {
    // Either variable is enough, and one set to an empty string counts as unset. The window system
    // is only tried when one of them has a value.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return ((x && *x) || (w && *w)) && engine::Display::windowSystemAvailable();
}

}  // namespace

std::optional<int> settleOptions(Options& o) {
    if (!o.headless && !displayAvailable()) {
        std::fprintf(stderr, "grabdash: no display found, running headless\n");
        o.headless = true;
    }
    // A headless run with no stop condition would never end.
    if (o.headless && !o.runFor && o.untilScene.empty()) {
        std::fprintf(stderr, "grabdash: headless with no --run-for or --until-scene: stopping after 300 s of game time\n");
        o.runFor = 300;
    }
    // A stop time filled in above counts too: with 300 s, a screenshot at 300 passes and one at
    // 310 is refused with status 2. With only --until-scene the end is not known beforehand, so no
    // time is refused here.
    for (const Screenshot& shot : o.screenshots)
        if (o.runFor && shot.time > *o.runFor) {
            std::fprintf(stderr, "grabdash: --screenshot: \"%s\" at %g s comes after the run ends at %g s\n",
                         oneLine(shot.file).c_str(), shot.time, *o.runFor);
            return 2;
        }
    return std::nullopt;
}

std::string firstScene(const engine::Content& content, const Options& o) {
    return o.scene.empty() ? content.firstScene() : o.scene;
}

std::optional<int> checkScenes(const engine::Content& content, const Options& o) {
    const std::string first = firstScene(content, o);
    if (!content.hasScene(first)) {
        std::fprintf(stderr, "grabdash: --scene: there is no scene named \"%s\"\n", oneLine(first).c_str());
        return 2;
    }
    if (!o.untilScene.empty() && !content.hasScene(o.untilScene)) {
        std::fprintf(stderr, "grabdash: --until-scene: there is no scene named \"%s\"\n", oneLine(o.untilScene).c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace app
