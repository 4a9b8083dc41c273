// What the desktop and the web Browser share: which addresses they take, and the record
// of every request.
#include "engine/services/Browser.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventsLog.h"

namespace engine {

bool Browser::isWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme) return false;
    // One argument for the opener: no spaces or control characters inside it.
    for (unsigned char ch : url)
        if (ch <= ' ' || ch == 0x7f) return false;
    return true;
}

bool Browser::accept(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::error("browser: not a web address, not opened");
        return false;
    }
    requested_.push_back(url);
    world_.system<EventsLog>().write("browser", "open", Json{{"url", url}});
    return true;
}

}  // namespace engine
