// The web build's Browser: an outside page opens in a new tab of the player's browser.
// The press that asked for it was moments ago, so the browser counts the opening as the
// player's own and does not block it.
#include "engine/services/Browser.h"

#include <emscripten/emscripten.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventsLog.h"

namespace engine {

bool Browser::canSpawn() const { return true; }

bool Browser::open(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::error("browser: not a web address, not opened");
        return false;
    }
    requested_.push_back(url);
    world_.system<EventsLog>().write("browser", "open", Json{{"url", url}});
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    // clang-format on
    return true;
}

void Browser::endFrame() {}

}  // namespace engine
