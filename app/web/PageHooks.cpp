/*
 * Carries calls between the game and the page's JavaScript. Outward, it calls handlers on Module;
 * announceSession passes the session's address, which the page hands back as the first argument of
 * the C functions below, and these forward to the session.
 */
#include "app/web/PageHooks.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "app/web/WebSession.h"

namespace app {

void announceSession(WebSession* session) { EM_ASM({ Module.grabdashSession($0); }, session); }

// UTF8ToString copies the text during the call, so the pointer need not outlive it.
void showPageError(const std::string& text) { EM_ASM({ Module.grabdashError(UTF8ToString($0)); }, text.c_str()); }

}  // namespace app

extern "C" {

// KEEPALIVE keeps the linker from dropping a function that no C++ code calls.
EMSCRIPTEN_KEEPALIVE char* grabdash_state(app::WebSession* session, int objects) {
    // The page reads the text and frees it.
    return strdup(session->state(objects != 0).c_str());
}

EMSCRIPTEN_KEEPALIVE char* grabdash_centre(app::WebSession* session, const char* name) {
    return strdup(session->centreOf(name).c_str());
}

EMSCRIPTEN_KEEPALIVE void grabdash_flush(app::WebSession* session) { session->flush(); }

EMSCRIPTEN_KEEPALIVE void grabdash_stop_saving(app::WebSession* session) {
    session->stopSaving("the game is open in another tab, which keeps the progress");
}

EMSCRIPTEN_KEEPALIVE void grabdash_set_paused(app::WebSession* session, int paused) { session->setPaused(paused != 0); }

EMSCRIPTEN_KEEPALIVE int grabdash_back(app::WebSession* session) { return session->back() ? 1 : 0; }

}
