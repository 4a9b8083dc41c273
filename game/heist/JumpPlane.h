#pragma once
// A launch pad: throws the mission items that land on it forward and up.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/heist/Direction.h"

class JumpPlane : public engine::Component {
public:
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::Object> from;
    engine::Ref<engine::Object> to;
    engine::Ref<engine::Collider> mCollider;
    engine::Ref<engine::Object> trigger;
    Direction direction = Direction::Forward;
    bool isJumped = false;
    engine::Ref<engine::AudioSource> jumpAudio;
    engine::Ref<engine::Object> jumpTrigger;

    template <class F>
    void fields(F& f) {
        f("mAnimator", mAnimator);
        f("mRigidbody", mRigidbody);
        f("from", from);
        f("to", to);
        f("mCollider", mCollider);
        f("trigger", trigger);
        f("direction", direction);
        f("isJumped", isJumped);
        f("jumpAudio", jumpAudio);
        f("jumpTrigger", jumpTrigger);
    }

    void onTriggerEnter(engine::Collider& other) override;

    static constexpr float kPush = 7;
    // The impulse for a pad facing `forward`: as much up as along the pad.
    static engine::Vec3 LaunchImpulse(const engine::Vec3& forward) {
        return kPush * engine::Vec3(forward.x, forward.y + 1, forward.z);
    }
};
