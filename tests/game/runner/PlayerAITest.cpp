/*
 * Checks the computer-run runners, first the failure draw alone and then whole levels. RivalLevel
 * puts rivals on the course built by RunnerFixture; a test starts or steps the level, lets the
 * clock run, and then reads the flags, gun and camera. Random behaviour is met with range checks,
 * with a failure percentage that leaves no chance, or with a skip when the seed draws the rare
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/runner/RunnerFixture.h"

namespace {

// Equal minimum and maximum phase times take the randomness out of the light cycle. The green time
// of 3.004 s is exactly half of the fixture's 6.008 s song.
struct RivalLevel : RunnerFixture {
    std::vector<PlayerAI*> rivals;
    explicit RivalLevel(int count = 1, float percentForDie = 0) {
        glrl->timeGreenMin = glrl->timeGreenMax = 3.004f;
        glrl->timeRedMin = glrl->timeRedMax = 2;
        glrl->maxTime = 500;
        for (int i = 0; i < count; ++i) {
            auto* r = addRunner<PlayerAI, MoveCharacterAI>("Rival" + std::to_string(i), 0, 15, 500);
            r->isRunningGame = false;
            r->percentForDie = percentForDie;
            auto* m = static_cast<MoveCharacterAI*>(r->moveCharacter.get());
            m->minSpeed = 200;
            m->maxSpeed = 300;
            rivals.push_back(r);
        }
    }
};

}  // namespace

TEST(PlayerAIChance, FailsOneDrawInAThousandMorePerTenthOfAPercent) {
    for (int tenths = 0; tenths <= 1000; ++tenths) {
        const float p = float(tenths) / 10;
        int fails = 0;
        // The draw runs over 0 to 999 and the bound is inclusive: 0.3 percent (tenths = 3) fails
        // on 0, 1, 2 and 3, so four draws. At 100 percent the formula would give 1001, hence the
        // cap at 1000.
        for (int r = 0; r <= 999; ++r) fails += PlayerAI::Fails(p, r) ? 1 : 0;
        EXPECT_EQ(fails, std::min(1000, tenths + 1)) << "percentForDie " << p;
    }
    EXPECT_TRUE(PlayerAI::Fails(150, 999));
}

TEST(PlayerAIStart, RandomPlaceInTheBandAndSpeedWithinBounds) {
    RivalLevel f(30);
    f.step();
    for (PlayerAI* r : f.rivals) {
        const engine::Vec3 p = r->object().position();
        EXPECT_EQ(p.x, std::round(p.x));
        // The rivals were added at x 0, z 15, so the scatter is -7 to 6 across and -1 to 2 along
        // the course.
        EXPECT_TRUE(p.x >= -7 && p.x <= 6 && p.z >= 14 && p.z <= 17 && p.y == 0) << p.x << " " << p.z;
        const float speed = r->moveCharacter->speed;
        EXPECT_TRUE(speed >= 200 && speed <= 300) << speed;
    }
}

TEST(PlayerAIRun, RunsEachGreenInAFreshHeadingAndPosesAtRed) {
    RivalLevel f(1);
    PlayerAI* r = f.rivals[0];
    f.startLevel();
    f.run(0.5);
    EXPECT_TRUE(r->isRunning);
    EXPECT_TRUE(r->IsMove()) << "no touch needed";
    const engine::Quat first = r->object().rotation();
    float yaw = r->object().eulerAnglesWorld().y;
    // Angles are read as 0 to 360, so a heading of 350 becomes -10 before the range test.
    if (yaw > 180) yaw -= 360;
    EXPECT_TRUE(yaw >= -30.001f && yaw <= 29.001f && std::fabs(yaw - std::round(yaw)) < 1e-3) << yaw;
    f.run(1);
    EXPECT_EQ(r->object().rotation(), first) << "one heading for the whole phase";
    f.runUntil([&] { return !f.glrl->isGreenLight; });
    f.run(0.1);
    // percentForDie 0 still fails one red in a thousand; this seed poses.
    if (!f.world.findComponents<Bullet>().empty() || r->isDead) GTEST_SKIP() << "the one-in-a-thousand failure";
    EXPECT_FALSE(r->IsMove());
    EXPECT_FALSE(r->isRunning);
    f.runUntil([&] { return f.glrl->isGreenLight; });
    f.run(0.1);
    EXPECT_TRUE(r->IsMove()) << "runs again at the next green";
    EXPECT_EQ(f.gm->gameState, GameState::Running);
}

TEST(PlayerAIRun, ACertainFailureKeepsMovingAndIsShot) {
    // At 100 percent each draw fails, so no seed needs a skip here.
    RivalLevel f(1, 100);
    PlayerAI* r = f.rivals[0];
    f.startLevel();
    f.runUntil([&] { return !f.glrl->isGreenLight; });
    f.run(0.05);
    EXPECT_TRUE(r->IsMove()) << "keeps the velocity of its last step";
    f.run(1.3);
    EXPECT_GE(f.bulletsFired(), 1);
    EXPECT_EQ(f.gun->target.get(), &r->object());
}

TEST(PlayerAIRun, StandsWhileTheGameIsNotRunning) {
    RivalLevel f(1);
    f.step();
    f.run(1);
    EXPECT_FALSE(f.rivals[0]->IsMove());
    EXPECT_FALSE(f.rivals[0]->isRunning);
}

TEST(PlayerAIGoal, ArrivesJumpsAndNoLongerReacts) {
    RivalLevel f(1);
    PlayerAI* r = f.rivals[0];
    // Starts are scattered between z 14 and 17, so the rival begins at most 1.5 units short of
    // this goal, or already past it.
    r->posGoal = 15.5f;
    f.startLevel();
    f.runUntil([&] { return r->isGoal; }, 5);
    ASSERT_TRUE(r->isGoal);
    EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(r->moveCharacter->enabled());
    EXPECT_EQ(f.gm->gameState, GameState::Running) << "no win follows";
    // Lets the arrival jump finish, so that any later change of position could only come from the
    // touch.
    f.run(1.1);
    const engine::Vec3 at = r->object().position();
    f.press();
    f.run(3);
    EXPECT_NEAR(glm::length(r->object().position() - at), 0, 1e-3);
}

TEST(PlayerAIDeath, DiesWithoutEndingTheLevel) {
    RivalLevel f(2);
    f.startLevel();
    f.rivals[0]->TakeDamage();
    f.rivals[1]->DieExplosion(10, f.rivals[1]->object().position());
    EXPECT_EQ(f.gm->gameState, GameState::Running);
    EXPECT_TRUE(f.glrl->listPlayers.empty());
    EXPECT_FALSE(f.camera->isFalling) << "a rival leaves the camera alone";
    EXPECT_TRUE(f.rivals[1]->ragDoll->activeSelf());
}

TEST(PlayerAIDeath, TimeOutSparesRivalsBeyondTheirGoal) {
    RivalLevel f(2);
    f.startLevel();
    // Past the goal of 500, while the other rival is still near the start.
    f.rivals[0]->object().setPosition({0, 0, 600});
    // Less than a frame is left, so the next step runs the clock out.
    f.glrl->timeLeft = 0.001f;
    f.step();
    EXPECT_EQ(f.bulletsFired(), 1);
    EXPECT_EQ(f.gun->target.get(), &f.rivals[1]->object());
}
