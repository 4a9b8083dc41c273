/*
 * Measures the time between shown frames and logs a summary once at least a second has gathered,
 * then starts a new span.
 */
#include "app/FrameRateLog.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace app {

void FrameRateLog::frameShown(engine::World& world) {
    const auto now = Wall::now();
    // True only on the first call, which has no earlier frame to measure from. Later spans reset
    // frames_ but keep since_ set.
    if (frames_ == 0 && since_ == Wall::time_point{}) {
        since_ = last_ = now;
        return;
    }
    slowest_ = std::max(slowest_, std::chrono::duration<double>(now - last_).count());
    last_ = now;
    ++frames_;
    const double span = std::chrono::duration<double>(now - since_).count();
    if (span < 1) return;
    char line[160];
    // Divides by the real span, so 90 frames in 1.5 s read as 60.0 fps.
    std::snprintf(line, sizeof line, "frames: %.1f fps, slowest %.1f ms, %d draw calls, %s", frames_ / span,
                  slowest_ * 1000, world.system<engine::Renderer>().drawCalls(), world.activeSceneName().c_str());
    engine::Log::info(line);
    since_ = now;
    frames_ = 0;
    slowest_ = 0;
}

}  // namespace app
