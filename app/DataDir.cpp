/*
 * Picks the data folder from the first source that is set: the given path, XDG_DATA_HOME, HOME,
 * then the current folder; an environment variable holding empty text counts as unset.
 */
#include "app/DataDir.h"

#include <cstdlib>

namespace app {

std::filesystem::path resolveDataDir(const std::string& given) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!given.empty()) {
        dir = given;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "grabdash";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "grabdash";
    } else {
        dir = fs::current_path() / "grabdash-data";
    }
    return dir;
}

}  // namespace app
