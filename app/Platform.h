#pragma once
// Wires the engine's platform systems (store, events, input, window, renderer, audio)
// and the game's own start-up into a world, as the options ask.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Options.h"

namespace engine {
class World;
}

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

    // Before each frame: pump window events; `render` asks for a frame to be drawn.
    void beforeFrame(bool render);
    void afterFrame();
    bool screenshot(const std::string& file);
    bool quitRequested() const { return quit_; }
    // Flushes the outputs that are written at exit (audio recording).
    void finish();

private:
    engine::World& world_;
    const Options& options_;
    bool quit_ = false;
};

}  // namespace app
