/*
 * Checks the player's runner: running and stopping, being marked under red, steering, reaching the
 * goal, dying and reviving. The tests share a level whose phases are long enough that the light
 * changes only when a test asks for it. Input or a velocity goes in, frames are stepped, and the
 * runner, camera, gun and game state are read back. The moment of reading matters, because several
 * rules must hold in the very frame of the change.
 */
#include <gtest/gtest.h>

#include "tests/game/runner/RunnerFixture.h"

namespace {

// A level in a long green phase with one runner of the player.
struct PlayerLevel : RunnerFixture {
    // Set in the constructor's body, since addRunner needs the finished base fixture.
    Player* runner;
    explicit PlayerLevel(float z = 20, float posGoal = 57) {
        // Twenty seconds per phase outlast the tests. Durations, time limit and runner are all in
        // place before startLevel, whose first frame starts the controller.
        glrl->timeGreenMin = glrl->timeGreenMax = 20;
        glrl->timeRedMin = glrl->timeRedMax = 20;
        glrl->maxTime = 200;
        runner = addRunner("Player", 0, z, posGoal);
        startLevel();
    }
    engine::Vec3 velocity() const { return runner->mRigidbody->velocity(); }
    void turnRed() {
        // Green lasts as long as the song plays, so stopping the song makes the next frame begin
        // red without waiting twenty seconds.
        song->stop();
        step();
        ASSERT_FALSE(glrl->isGreenLight);
    }
};

}  // namespace

TEST(PlayerRun, HeldTouchRunsAlongTheFacingAndReleaseStopsAtOnce) {
    PlayerLevel f;
    f.press();
    f.run(0.2);
    const engine::Vec3 v = f.velocity();
    // 250 * 0.02 gives 5 units a second, so 0.2 s of running covers about one unit from z 20.
    EXPECT_NEAR(v.z, 250 * 0.02f, 1e-4) << "speed x the physics step";
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5) << "the whole velocity is replaced";
    EXPECT_GT(f.runner->object().position().z, 20.5f);
    f.release();
    f.step();
    // An exact comparison: the stop must not be a slowdown, or a runner who let go just before red
    // could still count as moving.
    EXPECT_EQ(f.velocity(), engine::Vec3(0, 0, 0)) << "exactly zero in the frame of the release";
    EXPECT_FALSE(f.runner->IsMove());
    f.run(0.2);
    EXPECT_EQ(f.velocity(), engine::Vec3(0, 0, 0));
}

TEST(PlayerRun, MovingUnderRedIsMarkedOnceAndStandingIsNot) {
    {
        PlayerLevel f;
        f.press();
        f.run(0.1);
        f.turnRed();
        // isDead is the mark and is set as the gun fires. The bullet has at least 16 units to
        // cover at speed 30, so it cannot have landed yet.
        EXPECT_TRUE(f.runner->isDead);
        EXPECT_EQ(f.bulletsFired(), 1);
        EXPECT_EQ(f.gun->target.get(), &f.runner->object());
        f.step();
        EXPECT_EQ(f.bulletsFired(), 1) << "one gun per mark";
    }
    {
        PlayerLevel f;
        f.turnRed();
        f.run(0.5);
        EXPECT_FALSE(f.runner->isDead);
        EXPECT_EQ(f.bulletsFired(), 0);
    }
}

TEST(PlayerRun, ARunnerWhoLetGoStandsThroughABumpAndIsNotMarkedAtRed) {
    // A body as heavy as a runner glides into the standing runner from ahead, in green and
    // again in red, and at every moment in between: letting go means standing.
    struct Case {
        const char* what;
        bool bumpInRed;
    };
    for (const Case& c : {Case{"bumped in green", false}, Case{"bumped in red", true}}) {
        PlayerLevel f;
        f.press();
        f.run(0.3);
        f.release();
        f.step();
        engine::Object& other = f.world.createObject("Bumper");
        // Starts 1.5 ahead and 0.2 to the side. Two radii of 0.3 touch after about 0.93 units, or
        // 0.19 s at speed 5, so the 0.4 s run includes the bump.
        other.setPosition(f.runner->object().position() + engine::Vec3{0.2f, 0, 1.5f});
        auto* rb = other.addComponent<engine::Rigidbody>();
        rb->mass = 60;
        rb->useGravity = false;
        rb->freezeRotation = true;
        auto* col = other.addComponent<engine::CapsuleCollider>();
        col->radius = 0.3f;
        col->center = {0, 0.8f, 0};
        // The bumper is still at rest while the light changes, so in this case the whole push
        // happens under red.
        if (c.bumpInRed) f.turnRed();
        rb->setVelocity({0, 0, -5});
        const engine::Vec3 before = f.runner->object().position();
        f.run(0.4);
        rb->setVelocity({0, 0, 0});
        const engine::Vec3 after = f.runner->object().position();
        EXPECT_GT(glm::length(after - before), 0.02f) << c.what << ": the bump shoves the runner";
        // In the other case red comes right after the push, when any leftover speed would get the
        // runner marked.
        if (!c.bumpInRed) f.turnRed();
        f.run(1.0);
        // The push may move the runner, but its speed must die away: one second later it has to be
        // below the standing limit and within 0.01 of where the push left it.
        EXPECT_LT(glm::length(f.velocity()), Player::kStandingSpeed) << c.what;
        EXPECT_LT(glm::length(f.runner->object().position() - after), 0.01f) << c.what << ": no gliding on";
        EXPECT_FALSE(f.runner->isDead) << c.what;
        EXPECT_EQ(f.bulletsFired(), 0) << c.what;
    }
}

TEST(PlayerRun, CrumbsOfSpeedAreStandingAndARealSpeedIsMoving) {
    struct Case {
        engine::Vec3 velocity;
        bool moving;
    };
    // The second case has a speed of about 0.0057 and still stands, while 0.05 already moves, so
    // the limit lies between the two.
    const Case cases[] = {{{0, 5e-9f, 0}, false}, {{0.004f, 0, -0.004f}, false}, {{0, 0, 0.05f}, true}, {{0, 0, 5}, true}};
    for (const Case& c : cases) {
        PlayerLevel f;
        f.runner->mRigidbody->setVelocity(c.velocity);
        // Asked without a frame in between, so the speed judged is exactly the one just set.
        EXPECT_EQ(f.runner->IsMove(), c.moving) << "speed " << glm::length(c.velocity);
    }
}

TEST(PlayerRun, JoystickTurnsUpToFortyFiveDegrees) {
    struct Case {
        float x;
        engine::Vec3 facing;
    };
    // The facing is the stick's x, held between -0.5 and 0.5, against a fixed 0.5 forward. A stick
    // at 0.3 turns about 31 degrees; 0.9 is cut to 0.5 and gives the full 45.
    const Case cases[] = {{0, {0, 0, 1}}, {0.3f, {0.3f, 0, 0.5f}}, {0.9f, {0.5f, 0, 0.5f}},
                          {1, {0.5f, 0, 0.5f}}, {-1, {-0.5f, 0, 0.5f}}};
    for (const Case& c : cases) {
        PlayerLevel f;
        auto* stick = f.world.createObject("Joystick").addComponent<engine::ui::Joystick>();
        f.runner->joystick = stick;
        // Without a layout the stick's circle has a radius of one pixel round the origin.
        stick->pointerDown({c.x, 0});
        f.step();
        const engine::Vec3 want = glm::normalize(c.facing);
        EXPECT_NEAR(glm::dot(f.runner->object().forward(), want), 1, 1e-5) << "joystick x " << c.x;
    }
}

TEST(PlayerGoal, ArrivalUnderRedIsNotMarkedAndWinsOnceTwoSecondsLater) {
    PlayerLevel f(56.99f, 57);
    // Red comes while the runner stands 0.01 short of the goal. The steps that carry it over are
    // therefore movement under red, which would mark it if the goal were not tested first.
    f.turnRed();
    EXPECT_FALSE(f.runner->isGoal);
    f.press();
    f.step();
    f.step();
    EXPECT_TRUE(f.runner->isGoal);
    EXPECT_FALSE(f.runner->isDead) << "the goal test comes first";
    EXPECT_EQ(f.bulletsFired(), 0);
    EXPECT_EQ(f.gm->gameState, GameState::Running);
    const int level = f.gm->currentLevel;
    f.runner->ArrivedGoal();  // a second arrival changes nothing
    // The win is due two seconds after the arrival, so the game still runs at 1.8 s and is over by
    // 2.1 s.
    f.run(1.8);
    EXPECT_EQ(f.gm->gameState, GameState::Running);
    f.run(0.3);
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
    EXPECT_EQ(f.gm->currentLevel, level + 1) << "WinGame once";
    EXPECT_GT(f.runner->object().position().z, 57.5f) << "the jump forward";
}

TEST(PlayerGoal, AZEqualToTheGoalHasArrived) {
    PlayerLevel f(57, 57);
    // The runner stands on the line without moving, so the comparison with posGoal must include
    // equality.
    f.step();
    EXPECT_TRUE(f.runner->isGoal);
}

TEST(PlayerDeath, ABulletDeathLeavesTheCameraAndLoses) {
    PlayerLevel f;
    f.camera->target = &f.runner->object();
    f.runner->TakeDamage();
    EXPECT_FALSE(f.runner->object().activeSelf());
    EXPECT_TRUE(f.runner->ragDoll->activeSelf());
    // The ragdoll is detached because the runner it belonged to is now hidden.
    EXPECT_EQ(f.runner->ragDoll->parent(), nullptr);
    EXPECT_TRUE(f.glrl->listPlayers.empty());
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
    EXPECT_FALSE(f.camera->isFalling);
    EXPECT_EQ(f.camera->target.get(), &f.runner->object());
}

TEST(PlayerDeath, AnExplosionSendsTheCameraToLoseModeAndThrowsTheHip) {
    PlayerLevel f;
    f.camera->loseMode->isFollow = true;
    f.camera->loseMode->height = 5;
    const engine::Vec3 at = f.runner->object().position();
    // The blast lies one unit behind the runner, so the hip has to be thrown toward positive z.
    f.runner->DieExplosion(10, at + engine::Vec3{0, 0, -1});
    Ragdoll* rd = f.runner->ragDoll->getComponent<Ragdoll>();
    EXPECT_EQ(f.camera->currentCamMode, f.camera->loseMode);
    EXPECT_TRUE(f.camera->isFalling);
    // The camera follows the thrown hip here, because the runner itself is hidden and stays where
    // it died.
    EXPECT_EQ(f.camera->target.get(), &rd->hipRigid->object());
    EXPECT_GT(glm::length(rd->hipRigid->velocity()), 0.5f) << "the explosion impulse";
    EXPECT_GT(rd->hipRigid->velocity().z, 0) << "away from the blast";
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
}

TEST(PlayerRevive, FlashesTwoSecondsAndCannotDieMeanwhile) {
    PlayerLevel f;
    auto* render = f.world.createObject("Body", &f.runner->object()).addComponent<engine::MeshRenderer>();
    f.runner->mRender = render;
    f.runner->originColor = {0, 0, 1, 1};
    f.runner->reviveColor = {1, 1, 1, 1};
    f.runner->reviveColor_2 = {1, 0, 0, 1};
    const auto shared = render->sharedMaterial();
    const engine::Vec3 at{2, 0, 30};
    f.runner->object().setPosition(at);
    f.runner->TakeDamage();
    f.runner->Reive();
    EXPECT_TRUE(f.runner->object().activeSelf());
    EXPECT_FALSE(f.runner->ragDoll->activeSelf());
    EXPECT_EQ(f.runner->ragDoll->parent(), &f.runner->object());
    EXPECT_NEAR(glm::length(f.runner->object().position() - at), 0, 1e-4) << "back where it died";
    EXPECT_EQ(f.glrl->listPlayers.size(), 1u);
    // Flashing recolours the material, so the runner needs its own copy or everything sharing the
    // first one would flash too.
    EXPECT_NE(render->sharedMaterial(), shared) << "its own copy";
    // Colours every 0.2 s: 1 2 1 2 1 1 2 1 2 1, then the original.
    const int want[] = {1, 2, 1, 2, 1, 1, 2, 1, 2, 1};
    for (int k = 0; k < 10; ++k) {
        const engine::Vec4 c = render->sharedMaterial()->color();
        EXPECT_EQ(c, want[k] == 1 ? f.runner->reviveColor : f.runner->reviveColor_2) << "step " << k;
        // Tried at every colour step, so the protection must hold for the whole flash and not only
        // at its start.
        f.runner->TakeDamage();
        EXPECT_TRUE(f.runner->object().activeSelf()) << "no death in the flash";
        f.run(0.2);
    }
    EXPECT_FALSE(f.runner->isRevive);
    EXPECT_EQ(render->sharedMaterial()->color(), f.runner->originColor);
    f.runner->TakeDamage();
    EXPECT_FALSE(f.runner->object().activeSelf()) << "it can die again";
}

TEST(PlayerRevive, AGlassBridgeRevivePutsTheRunnerAtItsStart) {
    PlayerLevel f;
    // This flag picks the place of the revive: when true the runner returns to where it died, when
    // false to lastPoint.
    f.runner->isRunningGame = false;
    f.runner->object().setPosition({5, 0, 40});
    f.runner->Die();
    f.runner->Reive();
    EXPECT_NEAR(glm::length(f.runner->object().position() - f.runner->lastPoint), 0, 1e-4);
    EXPECT_TRUE(f.glrl->listPlayers.empty()) << "only a green-light revive rejoins the course";
}
