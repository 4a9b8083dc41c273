#pragma once
// The player's runner in a green-light, red-light course (and the base of the rivals):
// runs while the finger is held, steers with the joystick, is shot when it moves under
// red light, jumps at the goal line and wins, dies into a ragdoll.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/core/time/Sequence.h"
#include "game/runner/IRevive.h"
#include "game/runner/ITakeDamage.h"

namespace engine {
class Animator;
class Rigidbody;
class MeshRenderer;
namespace ui {
class Joystick;
}
}  // namespace engine
class MoveCharacter;

class Player : public engine::Component, public ITakeDamage, public IRevive {
public:
    engine::Ref<engine::ui::Joystick> joystick;
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::Animator> mAnimator;
    float posGoal = 55;
    engine::Ref<MoveCharacter> moveCharacter;
    engine::Ref<engine::Object> ragDoll;
    bool isDead = false;
    bool isRunningGame = true;
    engine::Vec3 lastPoint{0, 0, 0};
    bool isRevive = false;
    engine::Ref<engine::MeshRenderer> mRender;
    engine::Vec4 originColor{1, 1, 1, 1};
    engine::Vec4 reviveColor{1, 1, 1, 1};
    engine::Vec4 reviveColor_2{1, 0.3f, 0.3f, 1};
    bool isGoal = false;

    template <class F>
    void fields(F& f) {
        f("joystick", joystick);
        f("mRigidbody", mRigidbody);
        f("mAnimator", mAnimator);
        f("posGoal", posGoal);
        f("moveCharacter", moveCharacter);
        f("ragDoll", ragDoll);
        f("isDead", isDead);
        f("isRunningGame", isRunningGame);
        f("lastPoint", lastPoint);
        f("isRevive", isRevive);
        f("mRender", mRender);
        f("originColor", originColor);
        f("reviveColor", reviveColor);
        f("reviveColor_2", reviveColor_2);
        f("isGoal", isGoal);
    }

    void start() override;
    void update() override;

    virtual void ArrivedGoal();
    virtual void Die();
    void Reive() override;
    virtual void DieExplosion(float _force, engine::Vec3 _dir);
    void TakeDamage() final;

    void JumpGoal();
    void WinGame();
    void GetGun();
    void ReviveGreenRed();
    void ReviveGlassBridge();
    engine::Sequence ReviveEffect();
    bool IsMove() const;
    void StopMove();
    void StopMove(int _pose);

    // Units per second below which a runner stands: contacts leave crumbs of speed.
    static constexpr float kStandingSpeed = 0.01f;
    // Seconds per colour of the revive flash.
    static constexpr float kFlashStep = 0.2f;

protected:
    // Takes the runner off the course list, if it is on it.
    void LeaveCourse();
    // The ragdoll becomes a top-level object in the runner's pose and is shown.
    void DropRagdoll();
};
