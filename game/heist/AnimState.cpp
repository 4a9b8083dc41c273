/*
 * Puts an animator into its initial state by firing the trigger named after currentState;
 * ChangeState takes no argument, so currentState has to be set before the call.
 */
#include "game/heist/AnimState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

REGISTER_COMPONENT(AnimState) { t.method("ChangeState", &AnimState::ChangeState); }

const char* AnimState::TriggerName(State s) {
    switch (s) {
        case State::Idle: return "Idle";
        case State::Sit: return "Sit";
        case State::Stun: return "Stun";
        case State::Dance: return "Dance";
    }
    return "Idle";
}

void AnimState::start() {
    currentState = initState;
    // Varies the playback speed, not the starting frame.
    if (randomStart && mAnimator) mAnimator->speed = world().random.range(min, max);
    ChangeState();
}

void AnimState::ChangeState() {
    if (mAnimator) mAnimator->setTrigger(TriggerName(currentState));
}
