#pragma once
#include <filesystem>
#include <string>

namespace app {

// The data folder: the one given, or the XDG data folder of the game. Created if missing.
std::filesystem::path resolveDataDir(const std::string& given);

}  // namespace app
