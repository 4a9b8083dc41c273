/*
 * Tries the given path, XDG_DATA_HOME, HOME and the current folder in that order, creates the
 * first that applies and returns it, or throws std::invalid_argument.
 */
#include "app/DataDir.h"

#include <cstdlib>
#include <stdexcept>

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
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An existing folder is not an error here: create_directories then reports nothing and the
    // path is returned.
    if (ec || !fs::is_directory(dir))
        throw std::invalid_argument("data folder \"" + dir.string() + "\" cannot be created: " + ec.message());
    return dir;
}

}  // namespace app
