#pragma once
// Installs the engine's systems in a world and wires the platform ones (store, events,
// deployment settings, input, window, renderer, sound) as the options ask.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/DesktopControls.h"
#include "app/Options.h"
#include "app/WindowPlaceFile.h"

union SDL_Event;

namespace engine {
class World;
class Display;
struct DisplayOptions;
class ScreenshotQueue;
}  // namespace engine

namespace app {

// Bad scripted input or an unusable input file.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Platform {
public:
    Platform(engine::World& world, const Options& options, const std::filesystem::path& dataDir);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Before each frame of `dt` seconds: pump window events and turn held keys and
    // sticks into input; `render` asks for the frame to be drawn (always in a window).
    void beforeFrame(bool render, double dt);
    // After each frame: show it.
    void afterFrame();
    // Starts a screenshot of the frame just drawn; false when there is no picture.
    bool screenshot(const std::string& file);
    // The screenshots that could not be written, known after finish().
    const std::vector<std::string>& unwrittenScreenshots() const { return unwritten_; }
    bool quitRequested() const;
    // A window that is hidden or not focused: game time stands still meanwhile.
    bool paused() const;
    // Keeps the window answering until it is back (or asked to close).
    void waitWhilePaused();
    // Frames per second the loop may run at.
    int frameCap(int target) const;
    // Flushes the outputs that are written at exit (screenshots, audio recording, events).
    void finish();

private:
    void answerKey(const SDL_Event& e);
    engine::DisplayOptions displayOptions() const;
    void openDisplay();
    void startOpeningDisplay();
    // Hooks the display made up to the game; without one, the game plays on unseen.
    void adoptDisplay(bool created);

    engine::World& world_;
    const Options& options_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::ScreenshotQueue> shots_;
    std::vector<std::string> unwritten_;
    bool displayTried_ = false;
    // Where a window's place is kept between runs (none headless).
    WindowPlaceFile placeFile_{WindowPlaceFile::defaultPath()};
    std::thread opening_;  // making display_ while the game plays, until the first frame drawn
    bool openedEarly_ = false;
    DesktopControls controls_;
};

}  // namespace app
