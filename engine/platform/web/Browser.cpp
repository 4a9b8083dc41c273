// The web build's Browser: an outside page opens in a new tab of the player's browser.
// The press that asked for it was moments ago, so the browser counts the opening as the
// player's own and does not block it.
#include "engine/services/Browser.h"

#include <emscripten/emscripten.h>

namespace engine {

bool Browser::canSpawn() const { return true; }

bool Browser::open(const std::string& url) {
    if (!accept(url)) return false;
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    // clang-format on
    return true;
}

void Browser::endFrame() {}

}  // namespace engine
