#pragma once
// A tween authored in a scene: plays on its object at scene start, optionally looping.
// Whatever hits the object may stop it (stop() kills without completing).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/tween/Ease.h"
#include "engine/core/tween/Tween.h"

namespace engine {

class TweenAnimation : public Component {
public:
    // "move", "localMove", "rotate" (local Euler degrees), "scale", "punchScale".
    std::string kind = "localMove";
    Vec3 to{0, 0, 0};
    bool relative = true;  // `to` is added to the start value
    float duration = 1;
    float delay = 0;
    std::string ease = "InOutSine";
    int loops = -1;        // -1 for ever; each loop goes there and back
    bool autoPlay = true;

    template <class F>
    void fields(F& f) {
        f("kind", kind);
        f("to", to);
        f("relative", relative);
        f("duration", duration);
        f("delay", delay);
        f("ease", ease);
        f("loops", loops);
        f("autoPlay", autoPlay);
    }

    void start() override;
    void onDisable() override;
    void play();
    void stop();
    bool isPlaying() const { return bool(current_); }

private:
    void leg(bool outward);
    Vec3 from_{0};
    Vec3 target_{0};
    int legsDone_ = 0;
    TweenRef current_;
};

}  // namespace engine
