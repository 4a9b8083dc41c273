#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::string readTextFile(const std::filesystem::path& path, std::string& text) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (std::filesystem::is_directory(status)) return "is a folder, not a file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot be read (") + std::strerror(errno) + ")";
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return "cannot be read";
    text = s.str();
    return "";
}

}  // namespace engine
