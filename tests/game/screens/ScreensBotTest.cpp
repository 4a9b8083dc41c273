/*
 * Lets an automatic player work the result screens and checks where it ends up, the money and the
 * logged advertisement events. A test opens Win or Lose, then play() alternates one bot step with
 * one world frame until a named level is active or the time runs out. play() does not report
 * running out of time, so the scene name is asserted right after it.
 */
#include <gtest/gtest.h>

#include "engine/services/AdOverlay.h"
#include "game/autoplay/ScreensBot.h"
#include "game/screens/WinScene.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// The bot plays each frame before input is polled, as the autoplay system runs it.
struct BotFixture : ScreensFixture {
    game::ScreensBot bot;
    // Starts below any real load count, so the first frame of play() resets the bot.
    long long loads = -1;
    double adUpFor = 0;

    BotFixture(bool tryAds, bool adsReady = true) : bot(tryAds) {
        game->currentMoney = 1200;
        game->currentLevel = 2;
        if (adsReady) startAds();
    }
    void play(double seconds, const std::string& until = "") {
        const double end = world.clock.time + seconds;
        while (world.clock.time < end) {
            // Comparing load counts instead of scene names also catches a reload of the same
            // scene, so the bot starts afresh on each load.
            if (world.sceneLoadCount() != loads) {
                loads = world.sceneLoadCount();
                bot.reset();
            }
            if (bot.wants(world)) bot.step(world);
            step();
            // Adds one frame's length while an overlay exists and keeps the sum between play()
            // calls, so an advertisement opened on Win and closed in the level is timed whole.
            if (engine::AdOverlay::find(world)) adUpFor += 1.0 / 60.0;
            if (!until.empty() && world.activeSceneName() == until) return;
        }
    }
};

}  // namespace

TEST(ScreensBot, OnAWinPressesContinueAndClosesTheInterstitialEarly) {
    BotFixture f(false);
    f.open("Win");
    f.play(10, "Level_2");
    EXPECT_EQ(f.world.activeSceneName(), "Level_2");
    EXPECT_EQ(f.game->currentMoney, 1200);
    EXPECT_EQ(f.count("Show_Ads", "Reward"), 0u);
    EXPECT_EQ(f.count("Show_Ads", "Interstitial"), 1u);
    f.play(2);
    EXPECT_FALSE(engine::AdOverlay::find(f.world)) << "closed in the level, like a player";
    EXPECT_NEAR(f.adUpFor, game::ScreensBot::kInterstitialSeconds, 0.1);
}

TEST(ScreensBot, WithAdsOnItWatchesTheRewardToTheEndOnTheWinScreen) {
    BotFixture f(true);
    f.open("Win");
    f.play(15, "Level_2");
    EXPECT_EQ(f.world.activeSceneName(), "Level_2");
    // The extra is four times the 200 per level. Those 200 are already in the 1200, so the win is
    // worth 1000 in all.
    EXPECT_EQ(f.game->currentMoney, 1200 + 800);
    EXPECT_EQ(f.count("Show_Ads", "Reward"), 1u);
    EXPECT_EQ(f.count("Show_Ads", "Interstitial") + f.count("Not_Show_Ads", "Interstitial"), 0u);
    EXPECT_FALSE(engine::AdOverlay::find(f.world));
}

TEST(ScreensBot, WithNothingToWatchItFallsBackToContinue) {
    BotFixture f(true, false);
    f.open("Win");
    f.play(10, "Level_2");
    EXPECT_EQ(f.world.activeSceneName(), "Level_2");
    EXPECT_EQ(f.count("Not_Show_Ads", "Reward"), 1u);
    EXPECT_EQ(f.game->currentMoney, 1200);
}

TEST(ScreensBot, OnALossRetriesOrWithAdsOnSkips) {
    for (bool tryAds : {false, true}) {
        SCOPED_TRACE(tryAds ? "ads on" : "ads off");
        BotFixture f(tryAds);
        f.open("Lose");
        f.play(10, tryAds ? "Level_3" : "Level_2");
        EXPECT_EQ(f.world.activeSceneName(), tryAds ? "Level_3" : "Level_2");
        EXPECT_EQ(f.game->currentLevel, tryAds ? 3 : 2);
        f.play(2);
        EXPECT_FALSE(engine::AdOverlay::find(f.world));
    }
}
