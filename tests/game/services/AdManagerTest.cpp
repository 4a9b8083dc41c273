/*
 * Drives AdManager against the simulated ad network and checks what it loads, shows, reports and
 * calls back. The tests start the ads or deliberately leave them unstarted, adjust the network's
 * latency and failure rates, advance game time, and then read the manager's fields, the notice
 * panel and the events log. A full-screen advertisement stays up until closeShowing() or its close
 * control ends it, and the manager then loads the next one, which takes about a second of game
 * time here.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/services/ServicesFixture.h"

TEST(AdManagerStart, LoadsBothFullScreenKindsAndCreatesAHiddenBanner) {
    ServicesFixture f;
    f.startAds();
    EXPECT_TRUE(f.network().isInitialized());
    EXPECT_TRUE(f.network().isInterstitialReady(f.deployment().interstitialUnit));
    EXPECT_TRUE(f.ads->HasReward());
    EXPECT_TRUE(f.network().isBannerLoaded());
    EXPECT_FALSE(f.network().isBannerVisible());
    f.ads->ShowBanner();
    EXPECT_TRUE(f.network().isBannerVisible());
}

TEST(AdManagerStart, ABannerAskedForBeforeInitialisationShowsOnceCreated) {
    ServicesFixture f;
    // The banner is requested before any time has passed, so the manager has to remember the
    // request until the banner exists.
    f.ads->RequestAdsAtStartGame();
    f.ads->ShowBanner();
    f.run(2.0);
    EXPECT_TRUE(f.network().isBannerVisible());
}

TEST(AdManagerRetry, FailedLoadsBackOffExponentiallyUpTo64sAndASuccessResets) {
    ServicesFixture f;
    // With no latency a load fails as soon as it is asked for, so the gaps between loads are the
    // back-off waits alone.
    f.network().tuning.adLoadLatencyMin = f.network().tuning.adLoadLatencyMax = 0;
    f.network().tuning.adLoadFailureRate = 1;
    f.ads->RequestAdsAtStartGame();
    // The initial load and seven retries.
    f.run(0.5 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    const auto loads = f.times("ads", "interstitial_load");
    ASSERT_EQ(loads.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // The wait doubles with the failures in a row: 2 s after the first, 64 s after the sixth, and
    // still 64 s after the seventh. The tolerance is about one frame.
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.02) << "retry " << i + 1;
    // The failure count keeps rising past the point where the wait stops growing.
    EXPECT_EQ(f.ads->countLoadInter, 8);
    EXPECT_FALSE(f.ads->isShowAds);

    // Rewarded failures are counted on their own.
    EXPECT_EQ(f.ads->countLoadReward, 8);
    f.network().tuning.adLoadFailureRate = 0;
    // Longer than the longest wait, so the retry already pending falls inside this run and
    // succeeds.
    f.run(65);
    EXPECT_EQ(f.ads->countLoadInter, 0);
    EXPECT_EQ(f.ads->countLoadReward, 0);

    f.network().tuning.adLoadFailureRate = 1;
    f.ads->RequestInterstitial();
    f.step();
    const double failedAt = f.world.clock.time;
    EXPECT_EQ(f.ads->countLoadInter, 1);
    // Long enough for the 2 s retry but not for the one 4 s after it, so the last load in the log
    // is the first retry. Without the reset the wait would still be 64 s.
    f.run(3);
    const auto after = f.times("ads", "interstitial_load");
    ASSERT_GE(after.size(), 2u);
    EXPECT_NEAR(after.back() - failedAt, 2.0, 0.05);
}

TEST(AdManagerInterstitial, ShowsReportsAndReloadsAfterClosing) {
    ServicesFixture f;
    f.startAds();
    f.ads->ShowInterstitial();
    ASSERT_TRUE(f.network().showing());
    EXPECT_TRUE(f.ads->isShowAds);
    EXPECT_NEAR(f.ads->lastTimeShow, f.world.clock.time, 1e-6);
    auto shows = f.events().find("analytics", "Show_Ads");
    ASSERT_EQ(shows.size(), 1u);
    // The whole parameter object is compared, so an additional parameter would fail too.
    EXPECT_EQ(shows[0]["params"], engine::Json({{"Ads_Type", "Interstitial"}}));
    auto attribution = f.events().find("attribution", "SHOW_IR_INTERSTITIAL_ADS");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["params"], engine::Json({{"af_currency", "USD"}}));

    f.network().closeShowing();
    // Closing starts a reload, and isShowAds stays set until that load has a result, so the time
    // must pass before both checks.
    f.run(1.1);
    EXPECT_TRUE(f.network().isInterstitialReady(f.deployment().interstitialUnit));
    EXPECT_FALSE(f.ads->isShowAds) << "a new load result clears it";
}

TEST(AdManagerInterstitial, NothingReadyReportsNotShown) {
    ServicesFixture f;
    // Nothing was started, so no interstitial can be ready.
    f.ads->ShowInterstitial();
    auto notShown = f.events().find("analytics", "Not_Show_Ads");
    ASSERT_EQ(notShown.size(), 1u);
    EXPECT_EQ(notShown[0]["params"]["Ads_Type"], "Interstitial");
}

TEST(AdManagerInterstitial, VipKeysSuppressTheAdvertisementAndItsEvents) {
    for (const char* key : {"VIP", "VIP_PRE"}) {
        ServicesFixture f;
        f.startAds();
        // Either key is enough by itself, hence a new fixture for each. It is set after the ads
        // have loaded, so a missing advertisement cannot be the reason that nothing shows.
        f.store().setInt(key, 1);
        const size_t before = f.events().entries().size();
        f.ads->ShowInterstitial();
        f.run(0.1);
        EXPECT_FALSE(f.network().showing()) << key;
        EXPECT_EQ(f.events().entries().size(), before) << key;
    }
}

TEST(AdManagerInterstitial, HasInterstitialIsAlwaysFalse) {
    ServicesFixture f;
    f.startAds();
    // Readiness is asserted first to show that the false answer does not come from a missing
    // advertisement. Callers cannot use HasInterstitial() to learn whether one is loaded.
    ASSERT_TRUE(f.network().isInterstitialReady(f.deployment().interstitialUnit));
    EXPECT_FALSE(f.ads->HasInterstitial());
}

TEST(AdManagerReward, GrantsAtTheEndOfTheCountdownThenClosesOnClose) {
    ServicesFixture f;
    f.startAds();
    std::vector<std::string> calls;
    f.ads->ShowRewardAd(TypeReward::Money, [&] { calls.push_back("reward"); }, [&] { calls.push_back("close"); });
    EXPECT_EQ(f.ads->typeReward, TypeReward::Money);
    EXPECT_TRUE(f.ads->goWatchReward);
    EXPECT_FALSE(f.ads->isWatched);
    // The two runs bracket the end of the countdown at 5 s: nothing at 4.9 s, the reward by 5.1 s.
    f.run(4.9);
    EXPECT_TRUE(calls.empty());
    f.run(0.2);
    EXPECT_EQ(calls, std::vector<std::string>{"reward"});
    EXPECT_TRUE(f.ads->isWatched);
    f.network().closeShowing();
    // No frame is stepped in between, so the close callback runs inside closeShowing().
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
    EXPECT_EQ(f.ads->typeReward, TypeReward::None);
    EXPECT_EQ(f.events().find("analytics", "Show_Ads").at(0)["params"]["Ads_Type"], "Reward");
    EXPECT_EQ(f.count("attribution", "SHOW_IR_REWARD_ADS"), 1u);
    f.run(1.1);
    EXPECT_TRUE(f.ads->HasReward()) << "reloaded after closing";
}

TEST(AdManagerReward, ClosingEarlyGrantsNothing) {
    ServicesFixture f;
    f.startAds();
    int rewards = 0, closes = 0;
    f.ads->ShowRewardAd(TypeReward::Item, [&] { ++rewards; }, [&] { ++closes; });
    f.run(2);
    f.network().closeShowing();
    // Runs well past the 5 s mark, so a countdown that survived the closing would show up as a
    // reward.
    f.run(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(f.ads->isWatched);
}

TEST(AdManagerReward, TheSecondShowsCallbacksReplaceTheFirsts) {
    ServicesFixture f;
    f.startAds();
    std::vector<std::string> calls;
    f.ads->ShowRewardAd(TypeReward::Money, [&] { calls.push_back("rewardA"); }, [&] { calls.push_back("closeA"); });
    f.network().closeShowing();
    f.run(1.1);
    // The null close callback also replaces the first one. If closeA were kept, it would run again
    // when this advertisement closes.
    f.ads->ShowRewardAd(TypeReward::Item, [&] { calls.push_back("rewardB"); }, nullptr);
    f.run(5.1);
    f.network().closeShowing();
    EXPECT_EQ(calls, (std::vector<std::string>{"closeA", "rewardB"}));
}

TEST(AdManagerReward, NothingReadyOpensTheNoticePanelAndRunsNoCallback) {
    ServicesFixture f;
    int calls = 0;
    f.ads->ShowRewardAd(TypeReward::Money, [&] { ++calls; }, [&] { ++calls; });
    EXPECT_TRUE(f.notice->activeSelf());
    EXPECT_EQ(f.events().find("analytics", "Not_Show_Ads").at(0)["params"]["Ads_Type"], "Reward");
    f.run(2.9);
    EXPECT_TRUE(f.notice->activeSelf());
    f.run(0.2);
    EXPECT_FALSE(f.notice->activeSelf()) << "the notice hides itself after 3 s";
    EXPECT_EQ(calls, 0);

    // The one-argument form only reports.
    f.ads->ShowRewardAd(TypeReward::Money);
    EXPECT_FALSE(f.notice->activeSelf());
    EXPECT_EQ(f.count("analytics", "Not_Show_Ads"), 2u);
}

TEST(AdManagerReward, ANoticeClosedAndOpenedAgainGetsItsFullThreeSeconds) {
    ServicesFixture f;
    f.ads->ShowRewardAd(TypeReward::Money, [] {}, nullptr);
    f.run(1.0);
    f.notice->setActive(false);  // closed early, as Esc does
    f.run(1.0);
    f.ads->ShowRewardAd(TypeReward::Money, [] {}, nullptr);
    ASSERT_TRUE(f.notice->activeSelf());
    // Opened at 0 s, closed at 1 s and opened again at 2 s. This run ends at 3.5 s, after the
    // first hide was due, and the second hide is due at 5 s.
    f.run(1.5);
    EXPECT_TRUE(f.notice->activeSelf()) << "the first showing's hide, due at 3 s, must not end the second";
    f.run(1.4);
    EXPECT_TRUE(f.notice->activeSelf());
    f.run(0.2);
    EXPECT_FALSE(f.notice->activeSelf()) << "3 s after it was opened again";
}

TEST(AdManagerReward, AFailedDisplayReloadsAndRunsNoCallback) {
    ServicesFixture f;
    f.startAds();
    f.network().tuning.adDisplayFailureRate = 1;
    int calls = 0;
    f.ads->ShowRewardAd(TypeReward::Money, [&] { ++calls; }, [&] { ++calls; });
    // Covers the full countdown as well as the reload, so a late callback would be counted.
    f.run(7);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f.count("ads", "rewarded_display_failed"), 1u);
    EXPECT_TRUE(f.ads->HasReward());
}

TEST(AdManagerSingleton, ALaterInstanceDestroysItsOwnObject) {
    ServicesFixture f;
    engine::Object& other = f.world.createObject("Other");
    other.addComponent<AdManager>();
    // The later instance removes itself during this step, together with the object that carries
    // it.
    f.step();
    EXPECT_EQ(AdManager::Instance.get(), f.ads);
    EXPECT_EQ(f.world.find("Other"), nullptr);
}

TEST(AdManagerSecrets, NoKeyOrIdentifierReachesTheLogOrTheEventsLog) {
    // Capturing starts before the fixture is built, so lines logged during its construction are
    // searched as well.
    engine::LogCapture log;
    ServicesFixture f;
    // Half of the loads fail, so that both the success and the failure messages get written.
    f.network().tuning.adLoadFailureRate = 0.5;
    f.ads->RequestAdsAtStartGame();
    f.analytics->InitFireBase();
    f.ads->ShowBanner();
    for (int i = 0; i < 6; ++i) {
        f.run(3);
        f.ads->ShowInterstitial();
        f.run(1);
        f.network().closeShowing();
        f.ads->ShowRewardAd(TypeReward::Money, [] {}, nullptr);
        f.run(6);
        f.network().closeShowing();
    }
    std::string everything;
    for (const auto& line : log.lines()) everything += line + "\n";
    for (const auto& e : f.events().entries()) everything += e.dump() + "\n";
    // With few events the search below would pass without proving much.
    ASSERT_GT(f.events().entries().size(), 20u);
    for (const std::string& secret : f.deployment().secrets())
        EXPECT_EQ(everything.find(secret), std::string::npos) << "a deployment value leaked";
}

TEST(AdManagerReward, TheOverlaysCloseControlCanBePressedByName) {
    ServicesFixture f;
    f.startAds();
    std::vector<std::string> calls;
    f.ads->ShowRewardAd(TypeReward::Money, [&] { calls.push_back("reward"); }, [&] { calls.push_back("close"); });
    f.run(5.1);
    EXPECT_GE(f.world.system<engine::ui::UiSystem>().drawList().quads.size(), 4u) << "the overlay is drawn";
    f.world.system<engine::Input>().click("AdClose");
    f.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
    // The overlay object is looked for one frame after the close callback has run.
    f.step();
    EXPECT_EQ(f.world.find("AdOverlay"), nullptr);
}
