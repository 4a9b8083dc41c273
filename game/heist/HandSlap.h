#pragma once
// A hand standing in the scene that slaps a character when its item is taken: it turns
// round, slaps, and the character is stunned a moment later. The slap does not count
// for the mission.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

class HandSlap : public engine::Component {
public:
    // The character to stun: it has an Animator and a CharacterControl.
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::AudioSource> slapSound;

    template <class F>
    void fields(F& f) {
        f("target", target);
        f("mAnimator", mAnimator);
        f("slapSound", slapSound);
    }

    void Slap();
    void TargetStun();

    static constexpr float kTurnTime = 0.3f;
    static constexpr float kStunDelay = 0.8f;
};
