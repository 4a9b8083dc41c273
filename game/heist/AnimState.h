#pragma once
// The looping state a character shows (idle, sitting, stunned, dancing): one animation
// trigger per state, and an optional random speed so a crowd does not move in step.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

class AnimState : public engine::Component {
public:
    enum class State { Idle = 0, Sit = 1, Stun = 2, Dance = 3 };

    engine::Ref<engine::Animator> mAnimator;
    State initState = State::Idle;
    State currentState = State::Idle;
    bool randomStart = false;
    float min = 0.5f;
    float max = 2.0f;

    template <class F>
    void fields(F& f) {
        f("mAnimator", mAnimator);
        f("initState", initState);
        f("currentState", currentState);
        f("randomStart", randomStart);
        f("min", min);
        f("max", max);
    }

    void start() override;
    // Fires the trigger named after currentState.
    void ChangeState();

    static const char* TriggerName(State s);
};
