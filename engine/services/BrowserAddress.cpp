// Shared by the desktop and the web Browser.
#include "engine/services/Browser.h"

namespace engine {

bool Browser::isWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme) return false;
    // One argument for the opener: no spaces or control characters inside it.
    for (unsigned char ch : url)
        if (ch <= ' ' || ch == 0x7f) return false;
    return true;
}

}  // namespace engine
