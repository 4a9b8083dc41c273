/*
 * Runs a rival from the physics step, with the light taking the place of the player's finger. The
 * isRunning flag remembers the last state, so that the start of a run and the reaction to red each
 * happen once per change of light. On red a rival either stops in a pose or is picked to fail, and
 * then a gun is called on it a little later. Its arrival and its deaths leave the level's outcome
 * alone.
 */
#include "game/runner/PlayerAI.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/core/GameManager.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/MoveCharacter.h"
#include "game/runner/Ragdoll.h"

REGISTER_COMPONENT(PlayerAI) {
    t.method("ArrivedGoal", &PlayerAI::ArrivedGoal);
    t.method("JumpGoal", &PlayerAI::JumpGoal);
    t.method("GetGun", &PlayerAI::GetGun);
    t.method("Die", &PlayerAI::Die);
    t.method("TakeDamage", &PlayerAI::TakeDamage);
    t.method("Reive", &PlayerAI::Reive);
    t.method("RandomDirection", &PlayerAI::RandomDirection);
    t.method("RandomMove", &PlayerAI::RandomMove);
}

void PlayerAI::start() {
    const float x = float(world().random.range(-7, 6));
    const float z = world().random.range(14.0f, 17.0f);
    // Rivals are scattered over whole steps of x from -7 to 6, and a little way along the course,
    // whatever place the scene gave them.
    object().setPosition({x, 0, z});
    if (mAnimator) mAnimator->setFloat("Blend", float(world().random.range(0, 4)));
}

void PlayerAI::fixedUpdate() {
    if (!GreenLightRedLight::Running()) {
        isRunning = false;
        StopMove();
        return;
    }
    if (isGoal) {
        if (mRigidbody) mRigidbody->setVelocity({0, 0, 0});
        return;
    }
    const bool green = GreenLightRedLight::Instance && GreenLightRedLight::Instance->isGreenLight;
    if (green) {
        // Sound, animation and a fresh heading belong to the first green step only; Move repeats
        // in each one.
        if (!isRunning) {
            isRunning = true;
            if (mAnimator) mAnimator->setFloat("RunPose", float(world().random.range(0, 2)));
            if (moveCharacter) moveCharacter->StartMove();
            RandomDirection();
        }
        if (moveCharacter) moveCharacter->Move();
    } else if (isRunning) {
        isRunning = false;
        const int r = world().random.range(0, 999);
        // A rival that fails is not stopped here, so it keeps its velocity into the red light.
        // RandomMove follows after 0.2 to 1 s and the shot 0.2 s after that, so the gun fires 0.4
        // to 1.2 s after the change.
        if (Fails(percentForDie, r)) invoke(&PlayerAI::RandomMove, world().random.range(0.2f, 1.0f));
        else StopMove(world().random.range(0, 4));
    }
    if (object().position().z >= posGoal) {
        StopMove();
        ArrivedGoal();
    }
}

// A yaw of up to about 30 degrees either side of straight ahead, so rivals spread out instead of
// running in parallel.
void PlayerAI::RandomDirection() { object().setRotation(engine::euler(0, float(world().random.range(-30, 29)), 0)); }

void PlayerAI::RandomMove() {
    if (moveCharacter) moveCharacter->Move();
    invoke(&PlayerAI::GetGun, 0.2f);
}

void PlayerAI::ArrivedGoal() {
    isGoal = true;
    isRunning = false;
    if (moveCharacter) moveCharacter->setEnabled(false);
    if (mRigidbody) {
        mRigidbody->setVelocity({0, 0, 0});
        mRigidbody->sleep();
    }
    if (mAnimator) mAnimator->setTrigger("JumpGoal");
    JumpGoal();
    // Switching the component off ends its physics steps, so the goal test cannot start the jump
    // again. No win is scheduled, unlike for the player.
    setEnabled(false);
}

// Leaves out Lose, the vibration and the isRevive check of the player's version: the level goes on
// without this rival.
void PlayerAI::Die() {
    LeaveCourse();
    StopMove();
    DropRagdoll();
    object().setActive(false);
}

void PlayerAI::DieExplosion(float _force, engine::Vec3 _dir) {
    LeaveCourse();
    StopMove();
    DropRagdoll();
    if (ragDoll)
        if (auto* ragdoll = ragDoll->getComponent<Ragdoll>()) ragdoll->AddForceExplosion(_force, _dir);
    // Last, once the ragdoll has been detached and pushed, so it stays in view when the rival
    // disappears.
    object().setActive(false);
}
