#pragma once
#include <filesystem>
#include <string>

namespace app {

// The data folder: the one given, or the XDG data folder of the game. Not made here:
// the store makes it, and plays on without saving when it cannot.
std::filesystem::path resolveDataDir(const std::string& given);

}  // namespace app
