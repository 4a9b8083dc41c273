#pragma once
// In a window, one line a second in the debug log: frames per second, the slowest
// frame, the draw calls of the last frame and the scene, so that a slow scene shows
// in any player's log.
#include <chrono>

namespace engine {
class World;
}

namespace app {

class FrameRateLog {
public:
    // After each frame that was shown.
    void frameShown(engine::World& world);

private:
    using Wall = std::chrono::steady_clock;
    Wall::time_point since_{};
    Wall::time_point last_{};
    int frames_ = 0;
    double slowest_ = 0;
};

}  // namespace app
