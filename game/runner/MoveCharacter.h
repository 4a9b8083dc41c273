#pragma once
// A runner's legs: while the game runs and the finger is held, the body runs along the
// runner's facing. The run velocity is speed x the step's length, so `speed` is tuned
// for the 0.02 s physics step.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

namespace engine {
class Animator;
class Rigidbody;
class AudioSource;
}  // namespace engine

class MoveCharacter : public engine::Component {
public:
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::Rigidbody> mRigidbody;
    float speed = 250;
    engine::Ref<engine::AudioSource> audioRun;

    template <class F>
    void fields(F& f) {
        f("mAnimator", mAnimator);
        f("mRigidbody", mRigidbody);
        f("speed", speed);
        f("audioRun", audioRun);
    }

    void fixedUpdate() override;

    void StartMove();
    void Move();
    void StopMove();
    // The finger is up: the runner stands where it is. Runner bodies have no gravity and
    // no drag, so without this a rival's bump would leave it gliding.
    virtual void Stand();
};
