#pragma once
// How long each frame of a run steps game time. Headless, always the fixed step, so a
// seed and a script replay the same; in a window, the wall-clock time since the last
// frame, held to the frame cap, at most 0.1 s, and none of the time the window spent
// hidden.
#include <chrono>

namespace engine {
class World;
}

namespace app {

class Platform;

class FramePacer {
public:
    FramePacer(engine::World& world, Platform& platform, bool headless)
        : world_(world), platform_(platform), headless_(headless) {}

    // Waits for the next frame when the window needs it, and returns its step.
    double nextStep();

private:
    using Wall = std::chrono::steady_clock;
    engine::World& world_;
    Platform& platform_;
    const bool headless_;
    Wall::time_point last_ = Wall::now();
};

}  // namespace app
