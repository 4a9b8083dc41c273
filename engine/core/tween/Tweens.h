#pragma once
// The world's tween runner. Stopping tweens (kill, killAll) never completes them and
// never runs their completion steps.
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/tween/Path.h"
#include "engine/core/tween/Tween.h"

namespace engine {

class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}

    Tween& move(Object& o, const Vec3& to, float duration);
    Tween& localMove(Object& o, const Vec3& to, float duration);
    // One axis (0 x, 1 y, 2 z) of the world or local position.
    Tween& moveAxis(Object& o, int axis, float to, float duration);
    Tween& localMoveAxis(Object& o, int axis, float to, float duration);
    // Rotations turn the short way.
    Tween& rotate(Object& o, const Quat& to, float duration);
    Tween& localRotate(Object& o, const Quat& to, float duration);
    Tween& scale(Object& o, const Vec3& to, float duration);
    Tween& scaleAxis(Object& o, int axis, float to, float duration);
    // Walks from the current position through `points` (world or local space).
    Tween& path(Object& o, std::vector<Vec3> points, float duration, PathType type = PathType::Linear,
                PathMode mode = PathMode::Full3D, int resolution = 10, bool local = false);
    // A value from `from` to `to`; `owner` (may be null) lets kill(owner) stop it.
    Tween& value(Object* owner, float from, float to, float duration, std::function<void(float)> setter);
    // Runs `f` after `delay`.
    Tween& delayedCall(Object* owner, float delay, std::function<void()> f);

    // Stops the tweens of an object.
    int kill(const Object& o);
    void killAll();
    // Advances every tween to the current game time; completions run here.
    void advance();
    size_t running() const;

private:
    Tween& add(Object* target, float duration);
    const Clock& clock_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
