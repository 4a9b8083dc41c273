// The web build's entry: reads the page's arguments (the desktop's command line, less
// what a page cannot do), starts the session and hands its frames to the browser.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>

#include "app/Options.h"
#include "app/web/PageHooks.h"
#include "app/web/WebSession.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace {

void runFrame(void* session) {
    if (!static_cast<app::WebSession*>(session)->frame()) emscripten_cancel_main_loop();
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::parseOptions(argc, argv, exitCode);
    if (!options) {
        app::showPageError("The page's arguments are not valid (see the browser console).");
        return exitCode;
    }
    engine::Log::setStderrLevel(options->verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    // The page mounts lasting storage on /data and packs the content on /content. The
    // demo plays in a folder of memory, as the desktop's plays in a throwaway one, so a
    // player's save is never touched; data-dir=/data lets it play on the real one.
    if (options->dataDir.empty()) options->dataDir = options->autoplay ? app::kDemoDataDir : app::kPageDataDir;
    if (options->contentDir.empty()) options->contentDir = app::kPageContentDir;
    if (options->eventsFile.empty()) options->eventsFile = "/tmp/events.jsonl";
    try {
        // Owned by the page for as long as it is open.
        auto* session = new app::WebSession(*options);
        app::announceSession(session);
        emscripten_set_main_loop_arg(runFrame, session, 0, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grabdash: %s\n", e.what());
        app::showPageError(std::string("The game could not start: ") + e.what());
        return 2;
    }
    return 0;
}
