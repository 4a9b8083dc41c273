#pragma once
// The window's size, place and fullscreen choice between runs, kept where desktop
// programs keep their settings: $XDG_CONFIG_HOME/grabdash/window.ini (~/.config when
// unset), apart from the player's progress. A short text of key=value lines:
//
//   x=656
//   y=0
//   width=607
//   height=1080
//   fullscreen=0
//
// Only a game in a window reads and writes it. A damaged file is told once, with its
// name and line, and the window opens at its first-run place; the next exit writes a
// sound one. Written to a temporary file renamed over the old, so a crash mid-write
// leaves the old place whole.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/WindowPlace.h"

namespace app {

class WindowPlaceFile {
public:
    explicit WindowPlaceFile(std::filesystem::path path) : path_(std::move(path)) {}
    // Where a player's window place lives; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& path() const { return path_; }
    // The kept place; none when there is no file yet (quietly) or it is damaged (warned).
    std::optional<engine::WindowPlace> read() const;
    // False, warned, when it could not be written; the old file is then as it was.
    bool write(const engine::WindowPlace& place) const;

    // The place a file's text gives, or none with `error` saying what is wrong and on which line.
    static std::optional<engine::WindowPlace> parse(const std::string& text, std::string& error);
    static std::string format(const engine::WindowPlace& place);

private:
    std::filesystem::path path_;
};

}  // namespace app
