#pragma once
// A data folder that lives for one run: the demo bot plays in it so that a player's
// own progress is never touched. Removed, with everything in it, when it goes.
#include <filesystem>

namespace app {

class ThrowawayDataDir {
public:
    ThrowawayDataDir() = default;
    ~ThrowawayDataDir();
    ThrowawayDataDir(const ThrowawayDataDir&) = delete;
    ThrowawayDataDir& operator=(const ThrowawayDataDir&) = delete;

    // Makes a fresh folder in the system's temporary folder; throws std::runtime_error if it cannot.
    const std::filesystem::path& create();

private:
    std::filesystem::path path_;
};

}  // namespace app
