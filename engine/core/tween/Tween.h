#pragma once
// One running tween. Tweens are made by Tweens (the world's tween runner) and
// configured by chaining:  tweens.move(obj, to, 0.5f).ease(Ease::OutBack).onComplete(f)
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/tween/Ease.h"

namespace engine {

class Tween {
public:
    Tween& ease(Ease e) { ease_ = e; return *this; }
    Tween& delay(float seconds) { delay_ = seconds; return *this; }
    Tween& onUpdate(std::function<void()> f) { onUpdate_ = std::move(f); return *this; }
    Tween& onComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
    // Stops without completing and without the completion step.
    void kill() {
        killed_ = true;
        life_->alive = false;
    }
    bool isActive() const { return !killed_; }
    float duration() const { return duration_; }
    // Eased progress of the last update, 0 to 1 (overshooting curves may leave it).
    float progress() const { return progress_; }
    const LifeToken& lifeToken() const { return life_; }

private:
    friend class Tweens;
    Ref<Object> target_;
    const Object* rawTarget_ = nullptr;
    bool hasTarget_ = false;
    double startTime_ = 0;
    float duration_ = 0;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool begun_ = false;
    bool killed_ = false;
    float progress_ = 0;
    std::function<void()> begin_;        // records the start values when the tween begins
    std::function<void(float)> apply_;   // eased fraction
    std::function<void()> onUpdate_, onComplete_;
    LifeToken life_ = std::make_shared<Lifetime>();
};

// A handle that reads empty once its tween completed or was killed.
using TweenRef = Ref<Tween>;

}  // namespace engine
