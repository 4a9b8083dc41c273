/*
 * Starts a second camera transition 0.4 seconds into the first and checks that the first still
 * completes on its own time.
 */
#include <gtest/gtest.h>

#include "tests/game/runner/RunnerFixture.h"

TEST(CameraControlTransition, ANewTransitionLeavesTheOneStillRunningToFinish) {
    RunnerFixture f;
    f.camera->durationChangeMode = 1;
    f.camera->object().setPosition({0, 9, 0});
    f.step();
    f.camera->ChangeModeCam(f.camera->playingMode, false);
    f.run(0.4);
    // The lose mode cuts in; the playing transition still ends, and starts the level.
    f.camera->ChangeModeCam(f.camera->loseMode, false);
    EXPECT_EQ(f.camera->currentCamMode, f.camera->loseMode) << "the newest mode is in force";
    f.run(0.5);
    EXPECT_EQ(f.gm->gameState, GameState::Start) << "not before the first completion";
    // Now 1.1 seconds in: the first transition ended at 1.0, while the second would run until 1.4.
    // The flag is shared, so the first completion clears it for both.
    f.run(0.2);
    EXPECT_EQ(f.gm->gameState, GameState::Running) << "the first transition completed";
    EXPECT_FALSE(f.camera->isTransition) << "its completion cleared the flag";
}
