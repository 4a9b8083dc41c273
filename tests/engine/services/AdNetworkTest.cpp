/*
 * Drives the simulated ad network through initialising, loading, showing and closing by stepping a
 * world's clock, and checks which events arrive and when. The Net fixture sets fixed delays and
 * writes each rewarded event as a word into one list, so a test can compare the whole sequence.
 * Ads must be initialised and then loaded before they can be shown; ready() does both. Waits are
 * chosen just short of or just past a delay to pin down its moment.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/EventsLog.h"
#include "support/EngineWorld.h"

using engine::AdNetwork;

namespace {

// Accepted as a key by its form, where "short" is turned down in the first test.
const std::string kKey(86, 'k');
const std::string kUnit = "00000000000000aa";

// The handlers capture this and net refers into world, so a Net has to stay where it was built and
// must not be copied.
struct Net {
    testsupport::EngineWorld world{3};
    AdNetwork& net = world.system<AdNetwork>();
    std::vector<std::string> seen;

    Net() {
        net.tuning.adInitDelay = 0.5;
        net.tuning.adLoadLatencyMin = 0.5;
        net.tuning.adLoadLatencyMax = 2.0;
        // With a rate of 0 no load fails by chance; a test that wants a failure sets it to 1.
        net.tuning.adLoadFailureRate = 0;
        net.tuning.rewardedSeconds = 5;
        // Builds a handler that drops the unit it is given and records the word instead. The words
        // are string literals, so keeping the bare pointer is fine.
        auto note = [this](const char* what) { return [this, what](const std::string&) { seen.push_back(what); }; };
        net.rewardedEvents.onLoaded.push_back(note("loaded"));
        net.rewardedEvents.onDisplayed.push_back(note("displayed"));
        net.rewardedEvents.onReceivedReward.push_back(note("reward"));
        net.rewardedEvents.onHidden.push_back(note("hidden"));
        // Failure events also pass a number, so note() does not fit them.
        net.rewardedEvents.onLoadFailed.push_back([this](const std::string&, int) { seen.push_back("load failed"); });
        net.rewardedEvents.onDisplayFailed.push_back([this](const std::string&, int) { seen.push_back("display failed"); });
    }
    void run(double s) {
        // Time moves in whole frames of 1/60 s, so run(0.05) is three frames. The small margin in
        // the loop keeps rounding in the summed time from adding one more.
        const double end = world.clock.time + s;
        while (world.clock.time + 1e-9 < end) world.frame(1.0 / 60.0);
    }
    void ready() {
        net.setSdkKey(kKey);
        net.initialize();
        // Each wait outlasts its delay: 0.6 s against 0.5 for initialising, then 2.1 s against a
        // load time of at most 2.0.
        run(0.6);
        net.loadRewarded(kUnit);
        run(2.1);
        // A failed ASSERT leaves ready() but not the test that called it.
        ASSERT_TRUE(net.isRewardedReady(kUnit));
    }
};

}  // namespace

TEST(AdNetwork, InitialisesAfterItsDelayOnlyWithAValidKey) {
    Net n;
    n.net.setSdkKey("short");
    n.net.initialize();
    n.run(2);
    EXPECT_FALSE(n.net.isInitialized());

    Net m;
    int calls = 0;
    m.net.onInitialized.push_back([&] { ++calls; });
    m.net.setSdkKey(kKey);
    m.net.initialize();
    m.run(0.45);
    EXPECT_FALSE(m.net.isInitialized());
    // 0.45 + 0.1 = 0.55 s, just past the delay of 0.5.
    m.run(0.1);
    EXPECT_TRUE(m.net.isInitialized());
    EXPECT_EQ(calls, 1);
}

TEST(AdNetwork, LoadsTakeTheirLatencyAndFailAtTheirRate) {
    Net n;
    n.net.setSdkKey(kKey);
    n.net.initialize();
    n.run(0.6);
    n.net.loadRewarded(kUnit);
    // Shorter than the least latency of 0.5 s, so the load cannot be done yet.
    n.run(0.45);
    EXPECT_FALSE(n.net.isRewardedReady(kUnit));
    // 2.05 s in all, past the greatest latency of 2.0 whatever was drawn.
    n.run(1.6);
    EXPECT_TRUE(n.net.isRewardedReady(kUnit));
    n.net.tuning.adLoadFailureRate = 1;
    // Loading again while an ad is ready: once this load fails, the unit is no longer ready.
    n.net.loadRewarded(kUnit);
    n.run(2.1);
    EXPECT_FALSE(n.net.isRewardedReady(kUnit));
    EXPECT_EQ(n.seen, (std::vector<std::string>{"loaded", "load failed"}));
}

TEST(AdNetwork, ALoadBeforeInitialisationFails) {
    Net n;
    // The failure comes as an event while the world runs, not as an exception or a return value.
    n.net.loadRewarded(kUnit);
    n.run(2.1);
    EXPECT_EQ(n.seen, std::vector<std::string>{"load failed"});
}

TEST(AdNetwork, ARewardedAdGrantsWhenItsCountdownEndsAndHidesWhenClosed) {
    Net n;
    n.ready();
    // Drops the "loaded" left by ready(), so the list starts at the show.
    n.seen.clear();
    n.net.showRewarded(kUnit);
    ASSERT_NE(n.world.find(engine::AdOverlay::kObjectName), nullptr);
    ASSERT_NE(n.world.find(engine::AdOverlay::kCloseName), nullptr);
    EXPECT_FALSE(n.net.isRewardedReady(kUnit)) << "a shown advertisement is used up";
    n.run(4.95);
    EXPECT_EQ(n.seen, std::vector<std::string>{"displayed"});
    // Crosses the 5 s countdown, at 4.95 + 0.1 = 5.05 s.
    n.run(0.1);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"displayed", "reward"}));
    // The ad stays open after its reward; "hidden" must wait for closeShowing().
    n.run(3);
    n.net.closeShowing();
    n.run(0.05);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"displayed", "reward", "hidden"}));
    EXPECT_EQ(n.world.find(engine::AdOverlay::kObjectName), nullptr);
}

TEST(AdNetwork, ClosingARewardedAdEarlyGrantsNothing) {
    Net n;
    n.ready();
    n.seen.clear();
    n.net.showRewarded(kUnit);
    n.run(4.9);
    n.net.closeShowing();
    // Runs well past the point where the countdown would have ended, to show that no late reward
    // arrives.
    n.run(5);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"displayed", "hidden"}));
}

TEST(AdNetwork, ShowingWhatIsNotReadyFailsToDisplay) {
    Net n;
    n.net.showRewarded(kUnit);
    n.run(0.05);
    EXPECT_EQ(n.seen, std::vector<std::string>{"display failed"});
    EXPECT_FALSE(n.net.showing());
}

TEST(AdNetwork, EventsNameTheFormatNeverTheUnit) {
    Net n;
    n.ready();
    n.net.showRewarded(kUnit);
    n.run(6);
    // The log is read without another frame, so the closing entry has to be in it already.
    n.net.closeShowing();
    const auto& entries = n.world.system<engine::EventsLog>().entries();
    std::vector<std::string> names;
    for (const auto& e : entries) {
        // Searches the entry's whole text, so the unit or key is found in whatever field it might
        // appear.
        EXPECT_EQ(e.dump().find(kUnit), std::string::npos);
        EXPECT_EQ(e.dump().find(kKey), std::string::npos);
        names.push_back(e["event"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"initialize", "initialized", "rewarded_load", "rewarded_loaded",
                                               "rewarded_show", "rewarded_displayed", "rewarded_reward",
                                               "rewarded_hidden"}));
}
