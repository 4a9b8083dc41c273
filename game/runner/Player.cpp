/*
 * Drives the player's runner from touch and joystick, and carries it through winning, dying and
 * coming back. Each frame, update handles the finger first, then tests the goal and the red light,
 * and steers last. Reaching the goal leads through a jump to a delayed win, while moving under red
 * light makes one of the level's guns fire. Both kinds of death swap the runner for its ragdoll
 * and report a loss, and Reive undoes the swap. The isRevive flag shields the runner from dying
 * until the revive flash has ended.
 */
#include "game/runner/Player.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "game/camera/CameraControl.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/LoseCause.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Gun.h"
#include "game/runner/MoveCharacter.h"
#include "game/runner/Ragdoll.h"
#include "game/moments/Moments.h"

using engine::Vec3;

REGISTER_COMPONENT(Player) {
    t.runsAfter<GreenLightRedLight>("a runner that moves as the light turns red is caught in that frame");
    t.method("ArrivedGoal", &Player::ArrivedGoal);
    t.method("JumpGoal", &Player::JumpGoal);
    t.method("WinGame", &Player::WinGame);
    t.method("GetGun", &Player::GetGun);
    t.method("Die", &Player::Die);
    t.method("TakeDamage", &Player::TakeDamage);
    t.method("Reive", &Player::Reive);
    t.method("ReviveGreenRed", &Player::ReviveGreenRed);
    t.method("ReviveGlassBridge", &Player::ReviveGlassBridge);
}

void Player::start() {
    const int p = world().random.range(0, 4);
    lastPoint = object().position();
    if (mAnimator) mAnimator->setFloat("Blend", float(p));
    // PlayerAI has its own start without this step, so rivals do not take the camera from the
    // player.
    if (CameraControl::Instance) CameraControl::Instance->target = &object();
}

void Player::update() {
    if (!GreenLightRedLight::Running() || !isRunningGame) return;
    auto& input = world().system<engine::Input>();
    if (input.levelTouchBegan() && moveCharacter) moveCharacter->StartMove();
    if (input.levelTouchEnded()) StopMove(world().random.range(0, 4));
    // Whoever is not holding the screen stands, also after a bump in this frame's step.
    if (!input.levelTouchHeld() && moveCharacter) moveCharacter->Stand();

    // The goal is tested before the light, so a runner that is over the line is not shot for still
    // moving. Both tests come after the finger is handled: a runner let go in this frame already
    // has zero velocity and counts as standing.
    if (object().position().z >= posGoal) {
        StopMove();
        ArrivedGoal();
    } else if (GreenLightRedLight::Instance && !GreenLightRedLight::Instance->isGreenLight && IsMove() && !isDead) {
        // Set before the shot so that the following frames, with the runner perhaps still moving,
        // do not fire again. ReviveGreenRed clears it.
        isDead = true;
        GetGun();
    }

    if (joystick) {
        const float x = joystick->horizontal(), y = joystick->vertical();
        engine::Log::debug("(" + std::to_string(x) + ", 0, " + std::to_string(y) + ")");
        // Half the stick's travel already turns the runner its full 45 degrees.
        const float h = std::clamp(x, -0.5f, 0.5f);
        // The forward part is fixed at 0.5, so the runner cannot turn back towards the start. A
        // stick at x = 0.25 gives atan(0.25 / 0.5), about 27 degrees; a centred one faces straight
        // along z.
        object().setRotation(engine::lookRotation(Vec3{h, 0, 0.5f}));
    }
}

// Judged by the body's actual velocity, not by the finger, so a runner without a body never counts
// as moving.
bool Player::IsMove() const { return mRigidbody && glm::length(mRigidbody->velocity()) > kStandingSpeed; }

void Player::StopMove() {
    if (moveCharacter) moveCharacter->StopMove();
}

// Stops like the version without an argument, but ends in the standing pose of the given number
// instead of the idle animation. It works on the sound and the body directly, because
// MoveCharacter::StopMove would set the Idle trigger.
void Player::StopMove(int _pose) {
    if (moveCharacter && moveCharacter->audioRun) moveCharacter->audioRun->stop();
    if (mRigidbody) mRigidbody->setVelocity({0, 0, 0});
    if (mAnimator) {
        mAnimator->setFloat("Speed", -1);
        mAnimator->setFloat("PoseValue", float(_pose));
        mAnimator->setTrigger("Pose");
    }
}

void Player::ArrivedGoal() {
    // update calls this in each frame spent past the line; without the guard every one of them
    // would start another jump and schedule another win.
    if (isGoal) return;
    if (mRigidbody) mRigidbody->setVelocity({0, 0, 0});
    isGoal = true;
    if (joystick) Moments::Play(world(), Moment::Finish, object().position() + engine::Vec3(0, 2, 0));
    JumpGoal();
    invoke(&Player::WinGame, 2);
}

void Player::JumpGoal() {
    if (mAnimator) mAnimator->setTrigger("JumpGoal");
    world().tweens.move(object(), object().position() + 1.2f * object().forward(), 1);
}

void Player::WinGame() {
    if (!GreenLightRedLight::Instance) return;
    GreenLightRedLight::Instance->StopAllSoundRunning();
    GreenLightRedLight::Instance->Win();
}

void Player::GetGun() {
    if (!GreenLightRedLight::Instance) return;
    auto& guns = GreenLightRedLight::Instance->listGun;
    if (guns.empty()) return;
    // Both ends of the range can be drawn, hence the size less one: three guns give 0 to 2. An
    // empty list has to be turned away first, as its upper end would be -1.
    const int i = world().random.range(0, int(guns.size()) - 1);
    Gun* gun = guns[size_t(i)].get();
    if (!gun) return;
    // The target must be set before Fire, which does nothing without one.
    gun->target = &object();
    gun->Fire();
}

void Player::LeaveCourse() {
    if (!GreenLightRedLight::Instance) return;
    auto& list = GreenLightRedLight::Instance->listPlayers;
    if (list.empty()) return;
    auto it = std::find_if(list.begin(), list.end(), [this](const engine::Ref<Player>& p) { return p.get() == this; });
    if (it != list.end()) list.erase(it);
}

void Player::DropRagdoll() {
    if (!ragDoll) return;
    // Detached before the callers switch the runner off, since a child would vanish along with its
    // parent.
    ragDoll->setParent(nullptr, true);
    ragDoll->setActive(true);
}

void Player::Die() {
    if (isRevive) return;
    GameSettings::Of(world()).Vibrate(GameSettings::Feel::Hit);
    Moments::OwnHit(world());
    LeaveCourse();
    StopMove();
    DropRagdoll();
    object().setActive(false);
    if (GreenLightRedLight::Instance) GreenLightRedLight::Instance->Lose();
}

// Die is virtual, so a rival hurt through this final method still dies by its own rule, without
// losing the level.
void Player::TakeDamage() { Die(); }

// Despite its name, _dir is a place: Mine passes its own position, and it goes on to the ragdoll
// as it came.
void Player::DieExplosion(float _force, Vec3 _dir) {
    if (isRevive) return;
    NoteLoss(LoseCause::Blast);
    Moments::OwnHit(world());
    LeaveCourse();
    StopMove();
    Ragdoll* ragdoll = ragDoll ? ragDoll->getComponent<Ragdoll>() : nullptr;
    if (auto* cam = CameraControl::Instance.get()) {
        // The runner itself is about to be hidden, so the camera follows the thrown body's hip
        // instead.
        if (ragdoll && ragdoll->hipRigid) cam->target = &ragdoll->hipRigid->object();
        cam->ChangeModeCam(cam->loseMode, false);
        cam->isFalling = true;
    }
    DropRagdoll();
    // The push comes after DropRagdoll, when the ragdoll is already detached and active.
    if (ragdoll) ragdoll->AddForceExplosion(_force, _dir);
    object().setActive(false);
    if (GreenLightRedLight::Instance) GreenLightRedLight::Instance->Lose();
}

void Player::Reive() {
    isRevive = true;
    if (isRunningGame) {
        // Dying took the runner off the course list, so a revive has to put it back.
        if (GreenLightRedLight::Instance) GreenLightRedLight::Instance->listPlayers.push_back(this);
        ReviveGreenRed();
    } else {
        ReviveGlassBridge();
    }
    startSequence(ReviveEffect());
}

// Reverses DropRagdoll and shows the runner where it fell, as its own position is not touched
// here. The ragdoll is centred on the runner again, ready for another death.
void Player::ReviveGreenRed() {
    if (ragDoll) {
        ragDoll->setParent(&object(), false);
        ragDoll->setLocalPosition({0, 0, 0});
        ragDoll->setActive(false);
    }
    object().setActive(true);
    isDead = false;
    if (auto* cam = CameraControl::Instance.get()) {
        cam->isFalling = false;
        cam->target = &object();
        cam->ChangeModeCam(cam->playingMode, true);
    }
}

void Player::ReviveGlassBridge() {
    // lastPoint is filled in by start, so unless something else has changed it, the runner returns
    // to where it began.
    object().setPosition(lastPoint);
    ReviveGreenRed();
}

engine::Sequence Player::ReviveEffect() {
    engine::MeshRenderer* render = mRender.get();
    // Painting a private copy keeps the flash off other objects that share the material.
    if (render && render->sharedMaterial()) render->setSharedMaterial(render->sharedMaterial()->copy());
    auto paint = [this](const engine::Vec4& c) {
        if (mRender && mRender->sharedMaterial()) mRender->sharedMaterial()->setColor(engine::Material::kColor, c);
    };
    // A round has five waits of 0.2 s, so two rounds last about 2 s, which is also how long
    // isRevive protects the runner. The sixth colour has no wait after it and is painted over at
    // once.
    for (int round = 0; round < 2; ++round) {
        paint(reviveColor);
        co_await engine::wait(kFlashStep);
        paint(reviveColor_2);
        co_await engine::wait(kFlashStep);
        paint(reviveColor);
        co_await engine::wait(kFlashStep);
        paint(reviveColor_2);
        co_await engine::wait(kFlashStep);
        paint(reviveColor);
        co_await engine::wait(kFlashStep);
        paint(reviveColor_2);
    }
    paint(originColor);
    isRevive = false;
}
