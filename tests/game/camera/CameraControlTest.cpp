/*
 * Drives the camera controller through mode changes, falling, victory and a duplicate instance, in
 * a runner world stepped by hand. A mode change starts a timed transition; its end clears the
 * flag, lets following begin and, for the playing mode, starts the level. The tests therefore
 * check just before and just after the one-second mark. Expected poses are worked out from the
 * target's position and the mode's numbers.
 */
#include <gtest/gtest.h>

#include "tests/game/runner/RunnerFixture.h"

namespace {

// The runner fixture with a target to follow and a known camera pose. The target stands at (2, 0,
// 10), the camera at (0, 9, 0), and a transition takes one second. Each coordinate differs enough
// to show where a result came from.
struct CameraLevel : RunnerFixture {
    engine::Object* target;
    engine::Object& cam() { return camera->object(); }
    CameraLevel() {
        target = &world.createObject("Target");
        target->setPosition({2, 0, 10});
        camera->target = target;
        camera->durationChangeMode = 1;
        cam().setPosition({0, 9, 0});
        cam().setEuler({10, 0, 0});
        step();
    }
    // Edits the fixture's own playing mode and returns that same object, not a copy, so a
    // transition to it also counts as the playing transition. camPos.x is -3 while the camera's
    // own x is 0, which tells the two sources apart.
    std::shared_ptr<CameraModeInfo> follow(bool freeX = false, bool freeY = false, bool freeZ = false,
                                           bool climb = false) {
        auto m = camera->playingMode;
        m->isFollow = true;
        m->height = 5;
        m->distance = 8;
        m->angle = 30;
        m->camPos = {-3, 0, 0};
        m->freeX = freeX;
        m->freeY = freeY;
        m->freeZ = freeZ;
        m->isClimbMoutain = climb;
        return m;
    }
    void expectAt(const engine::Vec3& p, const char* what) {
        EXPECT_NEAR(glm::length(cam().position() - p), 0, 1e-3)
            << what << ": at " << cam().position().x << " " << cam().position().y << " " << cam().position().z;
    }
};

// The dot product of two unit quaternions is the cosine of half the angle, hence the doubling. q
// and -q are the same rotation, so the sign is dropped; the clamp keeps rounding above 1 from
// making acos return NaN.
float angleBetween(const engine::Quat& a, const engine::Quat& b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

}  // namespace

TEST(CameraControlFollow, TransitionsAndFollowRulesOfEachKindOfMode) {
    struct Case {
        const char* name;
        bool freeX, freeY, freeZ, climb;
        engine::Vec3 end;         // after the transition (target at 2, 0, 10)
        engine::Vec3 afterMove;   // target moved to (6, 1, 14)
        bool turns;
    };
    // With no flags the pose is the target plus height and minus distance: (2, 0 + 5, 10 - 8) =
    // (2, 5, 2), and (6, 6, 6) after the move. freeX takes x from camPos, and freeY keeps the
    // camera's own height of 9. Climbing reverses the x rule: -3 from camPos without freeX, the
    // camera's own 0 with it.
    const Case cases[] = {
        {"no free flags", false, false, false, false, {2, 5, 2}, {6, 6, 6}, true},
        {"freeX", true, false, false, false, {-3, 5, 2}, {-3, 6, 6}, true},
        {"freeY", false, true, false, false, {2, 9, 2}, {6, 9, 6}, true},
        {"freeZ", false, false, true, false, {2, 5, 0}, {6, 6, 0}, true},
        {"climbing", false, false, false, true, {-3, 5, 2}, {-3, 6, 6}, false},
        {"climbing freeX", true, false, false, true, {0, 5, 2}, {0, 6, 6}, false},
    };
    for (const Case& c : cases) {
        CameraLevel f;
        const engine::Quat before = f.cam().rotation();
        f.camera->ChangeModeCam(f.follow(c.freeX, c.freeY, c.freeZ, c.climb), false);
        EXPECT_TRUE(f.camera->isTransition);
        if (c.freeY) {
            // Halfway through, a height that was being moved towards 5 would already have left 9.
            f.run(0.5);
            EXPECT_NEAR(f.cam().position().y, 9, 1e-3) << c.name << ": keeps its height during the transition";
        }
        f.run(1.05);
        EXPECT_FALSE(f.camera->isTransition) << c.name;
        f.expectAt(c.end, c.name);
        if (c.turns) EXPECT_LT(angleBetween(f.cam().rotation(), engine::euler(30, 0, 0)), 0.05f) << c.name;
        else EXPECT_LT(angleBetween(f.cam().rotation(), before), 0.05f) << c.name << ": rotation left alone";
        // The transition is over, so a single step must bring the camera to the new follow
        // position, with no easing.
        f.target->setPosition({6, 1, 14});
        f.step();
        f.expectAt(c.afterMove, c.name);
    }
}

TEST(CameraControlFollow, NoFollowDuringATransitionAndCatchUpRightAfter) {
    CameraLevel f;
    f.camera->ChangeModeCam(f.follow(), false);
    f.run(0.5);
    // The transition was aimed at z = 10 - 8 = 2. Following the moved target would aim at 20 - 8 =
    // 12, so staying below 2.01 at 0.95 seconds shows the destination was not read again.
    f.target->setPosition({2, 0, 20});
    f.run(0.45);
    EXPECT_TRUE(f.camera->isTransition);
    EXPECT_LT(f.cam().position().z, 2.01f) << "the tween's destination was read once";
    f.runUntil([&] { return !f.camera->isTransition; }, 1);
    f.expectAt({2, 5, 12}, "caught up once the transition is over");
}

TEST(CameraControlFollow, FixedModeGoesToItsPoseAndStays) {
    CameraLevel f;
    auto m = f.camera->victoryMode;
    // Here camPos and camRotate are the pose itself, with no offset from the target.
    m->camPos = {1, 2, 3};
    m->camRotate = {0, 90, 0};
    f.camera->ChangeModeCam(m, false);
    f.run(1.1);
    f.expectAt({1, 2, 3}, "fixed");
    EXPECT_LT(angleBetween(f.cam().rotation(), engine::euler(0, 90, 0)), 0.05f);
    f.target->setPosition({9, 9, 9});
    f.step();
    f.expectAt({1, 2, 3}, "a fixed mode does not follow");
}

TEST(CameraControlTransition, TheEndOfThePlayingTransitionStartsTheLevelOnce) {
    {
        CameraLevel f;
        f.camera->ChangeModeCam(f.camera->playingMode, false);
        f.run(0.9);
        EXPECT_EQ(f.gm->gameState, GameState::Start) << "not before the completion";
        f.run(0.2);
        EXPECT_EQ(f.gm->gameState, GameState::Running);
        EXPECT_TRUE(f.song->isPlaying());
        // With the song stopped, the next step must end the green light.
        f.song->stop();
        f.step();
        EXPECT_FALSE(f.glrl->isGreenLight);
    }
    {
        CameraLevel f;
        // The second argument marks a revive: same mode and same duration, but the level must stay
        // in Start.
        f.camera->ChangeModeCam(f.camera->playingMode, true);
        f.run(1.5);
        EXPECT_EQ(f.gm->gameState, GameState::Start) << "a revive transition does not start the level";
    }
    {
        CameraLevel f;
        // An equal copy of the playing mode is not the playing mode.
        auto copy = std::make_shared<CameraModeInfo>(*f.camera->playingMode);
        f.camera->ChangeModeCam(copy, false);
        f.run(1.5);
        EXPECT_EQ(f.gm->gameState, GameState::Start);
        // Nor does the lose mode start it.
        f.camera->ChangeModeCam(f.camera->loseMode, false);
        f.run(1.5);
        EXPECT_EQ(f.gm->gameState, GameState::Start);
    }
}

TEST(CameraControlTransition, StartsTheLevelOnlyOnceForOneTransition) {
    CameraLevel f;
    // Equal bounds pin the length of the green phase, and it outlasts the 3 seconds run below. A
    // changed timeStart could then only come from a second start, not from a new phase.
    f.glrl->timeGreenMin = f.glrl->timeGreenMax = 6.008f;
    f.camera->ChangeModeCam(f.camera->playingMode, false);
    f.runUntil([&] { return f.gm->gameState == GameState::Running; }, 2);
    const float started = f.glrl->timeStart;
    f.run(3);
    EXPECT_EQ(f.glrl->timeStart, started) << "no second start in the same green phase";
    EXPECT_TRUE(f.glrl->isGreenLight);
}

TEST(CameraControlFalling, OrbitsTwentyDegreesASecondLookingAtTheHip) {
    CameraLevel f;
    f.target->setPosition({0, 1, 10});
    f.cam().setPosition({0, 6, 0});
    f.camera->isFalling = true;
    // The offset is (0, 5, -10): 5 above the target and 10 away from it on the ground. The orbit
    // must keep both.
    const engine::Vec3 r0 = f.cam().position() - f.target->position();
    f.run(1.0);
    const engine::Vec3 r1 = f.cam().position() - f.target->position();
    // atan2(0, -10) is 180 degrees, and the expected turn leads to 160, a difference of -20. A
    // turn the other way would wrap to -160 and give -340, so the check also fixes the direction.
    const float a0 = std::atan2(r0.x, r0.z), a1 = std::atan2(r1.x, r1.z);
    EXPECT_NEAR(glm::degrees(a1 - a0), -20, 0.5) << "about the vertical through the hip";
    EXPECT_NEAR(r1.y, r0.y, 1e-3);
    EXPECT_NEAR(glm::length(glm::vec2(r1.x, r1.z)), glm::length(glm::vec2(r0.x, r0.z)), 1e-3);
    const engine::Vec3 toHip = glm::normalize(f.target->position() - f.cam().position());
    EXPECT_GT(glm::dot(f.cam().forward(), toHip), 0.999f) << "looks at it";
}

TEST(CameraControlVictory, ShowsConfettiAtOnceAndEndsAtTheFollowPose) {
    CameraLevel f;
    auto m = f.camera->victoryMode;
    m->isFollow = true;
    m->height = 3;
    m->distance = 6;
    m->angle = 15;
    // If it were consulted, x would come from camPos instead of the target's 2. The expected pose
    // is (2, 0 + 3, 10 - 6) = (2, 3, 4).
    m->freeX = true;  // not consulted
    f.camera->Victory();
    EXPECT_TRUE(f.confetti->activeSelf());
    EXPECT_TRUE(f.camera->isTransition);
    f.run(1.1);
    EXPECT_FALSE(f.camera->isTransition);
    f.expectAt({2, 3, 4}, "victory");
    EXPECT_LT(angleBetween(f.cam().rotation(), engine::euler(15, 0, 0)), 0.05f);
    EXPECT_EQ(f.gm->gameState, GameState::Start) << "Victory does not start the level";
}

TEST(CameraControlInstance, ASecondControllerRemovesItself) {
    CameraLevel f;
    engine::Object& other = f.world.createObject("Camera2");
    other.addComponent<CameraControl>();
    // Taken before the step, because the plain reference dangles once the object is destroyed,
    // while this one then tests false.
    const engine::Ref<engine::Object> otherRef(&other);
    f.step();
    EXPECT_EQ(CameraControl::Instance.get(), f.camera);
    EXPECT_FALSE(otherRef) << "the second controller's object is gone";
}
