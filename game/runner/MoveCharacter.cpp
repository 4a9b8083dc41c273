/*
 * Turns the held finger into a runner's velocity, one physics step at a time, while the level
 * runs. Move and Stand only keep that velocity up to date, while StartMove and StopMove mark the
 * changes between running and standing, with their sound and animation. A missing animator, body
 * or sound is skipped.
 */
#include "game/runner/MoveCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/GreenLightRedLight.h"

REGISTER_COMPONENT(MoveCharacter) {
    t.method("StartMove", &MoveCharacter::StartMove);
    t.method("Move", &MoveCharacter::Move);
    t.method("StopMove", &MoveCharacter::StopMove);
}

void MoveCharacter::fixedUpdate() {
    if (!GreenLightRedLight::Running()) return;
    if (world().system<engine::Input>().levelTouchHeld()) Move();
    else Stand();
}

void MoveCharacter::Move() {
    if (mAnimator) mAnimator->setBool("Idle", false);
    if (!mRigidbody) return;
    if (mAnimator) mAnimator->setFloat("Speed", glm::length(mRigidbody->velocity()));
    // The step's length: the physics step inside one, the frame's time otherwise.
    const float dt = world().clock.inFixedStep ? float(engine::Clock::kFixedStep) : deltaTime();
    // With speed 250 and the 0.02 s step this is 250 x 0.02 = 5 units per second.
    mRigidbody->setVelocity(object().forward() * speed * dt);
}

void MoveCharacter::StartMove() {
    if (audioRun) audioRun->play();
    if (mAnimator) {
        mAnimator->setBool("Pose", false);
        mAnimator->setTrigger("Run");
    }
}

void MoveCharacter::StopMove() {
    if (audioRun) audioRun->stop();
    if (mAnimator) {
        // Move reports a vector's length, which is zero or more, so -1 cannot be mistaken for a
        // running speed.
        mAnimator->setFloat("Speed", -1);
        mAnimator->setTrigger("Idle");
    }
    if (mRigidbody) mRigidbody->setVelocity({0, 0, 0});
}

void MoveCharacter::Stand() {
    if (mRigidbody) mRigidbody->setVelocity({0, 0, 0});
}
