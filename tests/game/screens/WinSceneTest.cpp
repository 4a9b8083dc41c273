/*
 * Checks the win screen's rules for money, choices and leaving. WinFixture sets up the game state
 * of a won level, opens the scene and keeps a pointer to its WinScene. The tests then press
 * Continue or watch the rewarded advertisement, and countUp() follows the balance label frame by
 * frame until the sixth diamond arrives. Game state, saved money, logged events and the active
 * scene are compared with the values expected for the choice made.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/screens/DiamondFly.h"
#include "game/screens/RewardLabel.h"
#include "game/screens/WinScene.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

constexpr const char* kBalance = "Canvas/Balance/Amount";

// A won level as the level controller leaves it: the base credited, the level advanced.
struct WinFixture : ScreensFixture {
    WinScene* win = nullptr;
    int before = 0;

    // The game state is filled in before the scene opens, because the screen works out its
    // starting figures from it. With the defaults the balance is already 1200, and the screen has
    // to show 1000.
    explicit WinFixture(int base = 200, int balanceBefore = 1000, int levelAfterWin = 2, bool adsReady = true) {
        game->currentMoneyPerLevel = base;
        game->currentMoney = balanceBefore + base;
        game->currentLevel = levelAfterWin;
        before = balanceBefore;
        if (adsReady) startAds();
        open("Win");
        win = world.findComponent<WinScene>();
    }

    // Both choices can be pressed (else they are drawn idle).
    bool offered() {
        // A frame is stepped first so the buttons can take up the latest choice before their state
        // is read.
        step();
        for (const char* name : {"Canvas/RewardButton", "Canvas/ContinueButton"})
            if (!world.find(name)->getComponent<engine::ui::Button>()->interactable) return false;
        return true;
    }

    // Runs until the sixth arrival, checking the label at every frame against the
    // rule: the old balance plus one share per arrival, the true balance at the sixth.
    // Returns the time of the sixth arrival.
    double countUp(int share, double limit = 5) {
        const double end = world.clock.time + limit;
        // Stays -1 if the limit passes or the scene changes before the sixth arrival, so callers
        // can test for a positive time.
        double sixth = -1;
        while (world.clock.time < end && world.activeSceneName() == "Win") {
            step();
            // The step may have left the win scene, and then win must not be read any more.
            if (world.activeSceneName() != "Win") break;
            const int arrived = win->countJumpMoney;
            if (arrived == 6 && sixth < 0) sixth = world.clock.time;
            // With 1000 before and a share of 33, five arrivals show 1165. The sixth shows the
            // real balance of 1200, not 1198, so the remainder lost in the division reappears
            // there.
            const int want = arrived < 6 ? before + arrived * share : game->currentMoney;
            EXPECT_EQ(text(kBalance), std::to_string(want)) << "after " << arrived << " arrivals";
            if (arrived == 6) break;
        }
        return sixth;
    }
};

}  // namespace

TEST(WinScreen, ShowsTheBalanceFromBeforeTheRewardAndAsksForTheBanner) {
    WinFixture f(200, 1000);
    EXPECT_EQ(f.text(kBalance), "1000");
    // The reward is already in currentMoney (1200), so the screen must take it off again to have
    // something to count up.
    EXPECT_EQ(f.win->totaMoney, 1000);
    EXPECT_TRUE(f.network().isBannerVisible());
}

TEST(WinScreen, TheCountUpAddsSixEqualSharesThenShowsTheTrueBalance) {
    // gained is the base, or five times the base when the reward is watched, and share is gained /
    // 6 in whole numbers. For base 6 with the reward that is 30 and 5.
    struct Case {
        int base;
        bool watchReward;
        int share;
        int gained;
    };
    const Case cases[] = {
        {200, false, 33, 200},   // 6 x 33 = 198, the sixth arrival shows +200
        {200, true, 166, 1000},  // 6 x 166 = 996, then +1000
        {5, false, 0, 5},        // shares of 0: the old balance until the sixth arrival
        {6, true, 5, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base) + (c.watchReward ? " with the reward" : " with Continue"));
        WinFixture f(c.base, 1000);
        if (c.watchReward) {
            f.press("RewardButton");
            ASSERT_TRUE(f.network().showing());
            EXPECT_FALSE(f.win->isClicked) << "a press alone does not choose";
            f.run(5.05);  // the advertisement's countdown grants the reward
            ASSERT_TRUE(f.win->isWacthReward);
            // The grant leaves the advertisement on screen, so the test closes it before following
            // the count-up.
            f.network().closeShowing();
        } else {
            f.press("ContinueButton");
        }
        EXPECT_EQ(f.win->countMoney, c.share);
        EXPECT_EQ(f.game->currentMoney, 1000 + c.gained);
        // The default of -1 shows that the key was not written at all.
        EXPECT_EQ(f.store().getInt("Money", -1), c.watchReward ? 1000 + c.gained : -1)
            << "the reward's extra is saved at once; Continue adds nothing to save";
        EXPECT_GT(f.countUp(c.share), 0) << "the sixth diamond arrived";
        EXPECT_EQ(f.win->countJumpMoney, 6);
        EXPECT_EQ(f.text(kBalance), std::to_string(1000 + c.gained));
    }
}

TEST(WinScreen, LeavesForTheNextLevelWithAnInterstitialUnlessTheRewardWasWatched) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "reward watched" : "Continue");
        // The old balance is 0 and the level is already 3, so the scene to reach is Level_3, not
        // Level_4.
        WinFixture f(200, 0, 3);
        if (watched) {
            f.press("RewardButton");
            f.run(5.05);
            f.network().closeShowing();
            f.step();
        } else {
            f.press("ContinueButton");
        }
        const double sixth = f.countUp(watched ? 166 : 33);
        ASSERT_GT(sixth, 0);
        ASSERT_TRUE(f.world.activeSceneName() == "Win");
        // Just past the half second after the sixth arrival, when the interstitial is due.
        f.run(0.52);
        // Adding shown and not shown counts the requests whatever their outcome. The next check
        // then narrows it to one that was really shown.
        EXPECT_EQ(f.count("Show_Ads", "Interstitial") + f.count("Not_Show_Ads", "Interstitial"), watched ? 0u : 1u)
            << "asked for once, 0.5 s after the sixth arrival";
        EXPECT_EQ(f.count("Show_Ads", "Interstitial"), watched ? 0u : 1u);
        if (!watched) {
            ASSERT_TRUE(f.network().showing());
            f.network().closeShowing();
        }
        while (f.world.activeSceneName() == "Win" && f.world.clock.time < sixth + 3) f.step();
        EXPECT_EQ(f.world.activeSceneName(), "Level_3");
        EXPECT_NEAR(f.world.clock.time - sixth, 1.5, 0.05) << "0.5 s to the change, then 1 s";
        EXPECT_EQ(f.game->currentLevel, 3) << "the screen does not advance the level again";
    }
}

TEST(WinScreen, OnceAChoiceIsMadeFurtherPressesChangeNothing) {
    {
        WinFixture f;
        EXPECT_TRUE(f.offered());
        f.press("ContinueButton");
        EXPECT_FALSE(f.offered()) << "both choices are idle once Continue is pressed";
        f.press("ContinueButton");
        f.press("RewardButton");
        EXPECT_FALSE(f.network().showing()) << "no advertisement after the choice";
        // The per-frame check would catch a second press that restarted the count or changed the
        // share.
        f.countUp(33);
        EXPECT_EQ(f.win->countJumpMoney, 6);
        EXPECT_EQ(f.game->currentMoney, 1200);
    }
    {
        WinFixture f;
        f.press("RewardButton");
        f.run(5.05);
        f.network().closeShowing();
        EXPECT_FALSE(f.offered()) << "both choices are idle once the reward is granted";
        f.press("ContinueButton");
        f.countUp(166);
        EXPECT_EQ(f.win->countJumpMoney, 6);
        // 1000 before plus five times 200. The Continue press after the grant must not swap this
        // for the plain reward.
        EXPECT_EQ(f.game->currentMoney, 2000);
    }
}

TEST(WinScreen, WithoutARewardToWatchOrClosedEarlyTheScreenStaysUsable) {
    {
        // The ads are not started here, so no rewarded advertisement has been loaded.
        WinFixture f(200, 1000, 2, false);
        ASSERT_FALSE(f.ads->HasReward());
        f.press("RewardButton");
        EXPECT_TRUE(f.notice->activeSelf()) << "the notice panel says there is nothing to watch";
        EXPECT_FALSE(f.win->isClicked);
        EXPECT_TRUE(f.offered()) << "nothing was chosen";
        EXPECT_EQ(f.game->currentMoney, 1200);
        f.press("ContinueButton");
        f.countUp(33);
        EXPECT_EQ(f.game->currentMoney, 1200);
    }
    {
        WinFixture f;
        f.press("RewardButton");
        // Two seconds are well short of the countdown of about five, so closing now comes before
        // the grant.
        f.run(2);
        f.network().closeShowing();  // before the reward
        f.run(1);
        EXPECT_FALSE(f.win->isClicked);
        EXPECT_FALSE(f.win->isWacthReward);
        EXPECT_TRUE(f.offered()) << "an advertisement closed early chooses nothing";
        EXPECT_EQ(f.game->currentMoney, 1200);
        EXPECT_EQ(f.world.activeSceneName(), "Win");
    }
}

TEST(WinScreen, TheRewardLabelShowsTheLevelsRealReward) {
    struct Case {
        int base;
        bool watchReward;
        const char* label;
    };
    // The label starts at the base and follows the watched reward: 350 becomes 5 x 350 = 1750,
    // while without watching it stays as it was.
    const Case cases[] = {{200, false, "+200"}, {350, false, "+350"}, {350, true, "+1750"}};
    for (const Case& c : cases) {
        WinFixture f(c.base);
        // The count-up may hide the panel; the label keeps its text.
        const RewardLabel* reward = f.world.findComponent<RewardLabel>(true);
        ASSERT_TRUE(reward && reward->label);
        EXPECT_EQ(reward->label->text, std::string("+") + std::to_string(c.base));
        if (c.watchReward) {
            f.press("RewardButton");
            f.run(5.05);
            ASSERT_TRUE(f.win->isWacthReward);
            // The label is compared a frame after the grant, while the advertisement is still
            // open.
            f.step();
        }
        EXPECT_EQ(reward->label->text, c.label) << "base " << c.base;
    }
}
