/*
 * Makes a uniquely named temporary folder and deletes it on destruction, if one was made.
 */
#include "app/ThrowawayDataDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace app {

const std::filesystem::path& ThrowawayDataDir::create() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grabdash-demo-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a throwaway data folder in " + pattern);
    path_ = pattern;
    return path_;
}

ThrowawayDataDir::~ThrowawayDataDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace app
