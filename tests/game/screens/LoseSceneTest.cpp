/*
 * Checks the screen that follows a lost level: a retry, a skip paid for with a rewarded
 * advertisement, and the title that names the cause. LoseFixture fills in the progress and starts
 * the advertisements before it opens the scene, then a test presses buttons and steps the world
 * until the scene changes. A retry leaves level, round and money alone, while a skip moves one
 * level on and saves that once the reward has come. The title tests use the plain ScreensFixture,
 * because the cause must be set before the scene opens.
 */
#include <gtest/gtest.h>

#include "game/core/LoseCause.h"
#include "game/screens/LoseScene.h"
#include "game/screens/LoseTitle.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

struct LoseFixture : ScreensFixture {
    LoseFixture(int level, int round, int money = 700) {
        game->currentLevel = level;
        game->currentRound = round;
        game->currentMoney = money;
        startAds();
        open("Lose");
    }
    // Runs until the scene changes; false after `limit` seconds.
    bool leave(double limit = 1) {
        // The limit counts world time from the moment of the call, not from the opening of the
        // screen.
        const double end = world.clock.time + limit;
        while (world.activeSceneName() == "Lose" && world.clock.time < end) step();
        return world.activeSceneName() != "Lose";
    }
};

}  // namespace

TEST(LoseScreen, RetryShowsAnInterstitialAndPlaysTheSameLevelAtOnce) {
    LoseFixture f(4, 2);
    EXPECT_EQ(f.text("Canvas/Balance/Amount"), "700") << "the balance label";
    f.press("RetryButton");
    f.step();
    EXPECT_EQ(f.world.activeSceneName(), "Level_4");
    // The count is exact, so a second interstitial for the same press would fail too.
    EXPECT_EQ(f.count("Show_Ads", "Interstitial"), 1u);
    EXPECT_TRUE(f.network().showing()) << "the advertisement stays over the level";
    EXPECT_EQ(f.game->currentLevel, 4);
    EXPECT_EQ(f.game->currentRound, 2);
    EXPECT_EQ(f.game->currentMoney, 700);
    EXPECT_FALSE(f.store().hasKey("Level")) << "nothing to save";
}

TEST(LoseScreen, TheRewardedSkipAdvancesTheLevelWithoutMoney) {
    struct Case {
        int level, round;
        int wantLevel, wantRound;
    };
    // A round has five levels: skipping level 2 leads to level 3 of the same round, while skipping
    // level 5 wraps to level 1 and adds one to the round, as in 5 of round 3 to 1 of round 4.
    const Case cases[] = {{2, 0, 3, 0}, {5, 0, 1, 1}, {5, 3, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from level " + std::to_string(c.level) + " of round " + std::to_string(c.round));
        LoseFixture f(c.level, c.round);
        f.press("SkipButton");
        ASSERT_TRUE(f.network().showing());
        // The reward falls between 4.5 and 5.5 s after the press, so the two checks pin it from
        // both sides.
        f.run(4.5);
        EXPECT_EQ(f.world.activeSceneName(), "Lose") << "no skip before the reward";
        ASSERT_TRUE(f.leave(1));
        EXPECT_EQ(f.world.activeSceneName(), "Level_" + std::to_string(c.wantLevel));
        EXPECT_EQ(f.game->currentLevel, c.wantLevel);
        EXPECT_EQ(f.game->currentRound, c.wantRound);
        EXPECT_EQ(f.game->currentMoney, 700);
        EXPECT_EQ(f.store().getInt("Level", -1), c.wantLevel);
        // The default of -1 tells a round saved as 0 from one that was not saved.
        EXPECT_EQ(f.store().getInt("Round", -1), c.wantRound);
        EXPECT_EQ(f.store().getInt("Money", -1), 700);
    }
}

TEST(LoseScreen, ASkipClosedEarlyOrWithNothingToWatchLeavesTheScreenAsItWas) {
    {
        LoseFixture f(3, 0);
        f.press("SkipButton");
        f.run(1);
        // Closing after one second is well before the reward, so the skip must be dropped.
        f.network().closeShowing();
        EXPECT_FALSE(f.leave(2));
        EXPECT_EQ(f.game->currentLevel, 3);
    }
    {
        LoseFixture f(3, 0);
        // The fixture has already loaded an advertisement, so the first press still shows one. The
        // failure rate hits the load that follows its closing, which leaves the second press with
        // nothing to show.
        f.network().tuning.adLoadFailureRate = 1;
        f.press("SkipButton");
        f.network().closeShowing();
        f.run(0.5);  // its reload fails: nothing to watch now
        f.press("SkipButton");
        EXPECT_TRUE(f.notice->activeSelf());
        EXPECT_FALSE(f.leave(1));
        EXPECT_EQ(f.game->currentLevel, 3);
    }
}

TEST(LoseScreen, TheTitleTellsHowTheLevelWasLost) {
    struct Case {
        LoseCause cause;
        const char* title;
    };
    const Case cases[] = {{LoseCause::Caught, "CAUGHT!"},
                          {LoseCause::Shot, "SHOT!"},
                          {LoseCause::OutOfTime, "TIME'S UP!"},
                          {LoseCause::Blast, "BOOM!"},
                          {LoseCause::Saw, "SLICED!"}};
    for (const Case& c : cases) {
        ScreensFixture f;
        f.game->loseCause = c.cause;
        f.open("Lose");
        EXPECT_EQ(f.text("Canvas/Title"), c.title);
        // The wording of the subtitle is not fixed here; the label just has to agree with the
        // entry for the same cause.
        EXPECT_EQ(f.text("Canvas/Subtitle"), LoseTitle::For(c.cause).subtitle) << c.title;
    }
}

TEST(LoseScreen, TheFirstCauseOfALossStandsOnceTheLevelIsOver) {
    ScreensFixture f;
    f.game->gameState = GameState::Running;
    NoteLoss(LoseCause::Shot);  // a rival shot while the level runs: overwritten later
    NoteLoss(LoseCause::OutOfTime);
    // The change of state closes the record: while running, a later cause replaces an earlier one,
    // and after this it cannot. A cause must therefore be noted before the game is set to over.
    f.game->gameState = GameState::GameOver;
    NoteLoss(LoseCause::Shot);  // the time-out's volley afterwards
    EXPECT_EQ(f.game->loseCause, LoseCause::OutOfTime);
}
