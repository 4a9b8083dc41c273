/*
 * Loads app open ads and records their callbacks in order. The AppOpen fixture pins the load time
 * and failure rate, then moves game time on in frames, because load results arrive as the world
 * runs. A test loads first, attaches the recorders with watch, and only then shows the ad.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AppOpenAdClient.h"
#include "support/EngineWorld.h"

using engine::AppOpenAd;
using engine::AppOpenAdClient;

namespace {

const std::string kUnit = "ca-app-pub-0000000000000000/0000000000";

struct AppOpen {
    testsupport::EngineWorld world{5};
    AppOpenAdClient& client = world.system<AppOpenAdClient>();
    std::shared_ptr<AppOpenAd> ad;
    std::string error;
    std::vector<std::string> seen;

    AppOpen() {
        // Equal bounds leave no spread: a load takes 1 s, which the 1.05 s run in load outlasts.
        client.tuning.appOpenLoadLatencyMin = client.tuning.appOpenLoadLatencyMax = 1;
        client.tuning.appOpenLoadFailureRate = 0;
    }
    void run(double s) {
        // The 1e-9 in the loop below keeps rounding in the clock from adding one frame too many.
        const double end = world.clock.time + s;
        while (world.clock.time + 1e-9 < end) world.frame(1.0 / 60.0);
    }
    void load(const std::string& unit = kUnit) {
        client.load(unit, AppOpenAdClient::Orientation::Portrait, [this](std::shared_ptr<AppOpenAd> a, const std::string& e) {
            ad = std::move(a);
            error = e;
        });
        run(1.05);
    }
    void watch() {
        // Needs a loaded ad, since ad is null after a failed load.
        ad->onAdDidPresentFullScreenContent = [this] { seen.push_back("presented"); };
        ad->onAdDidRecordImpression = [this] { seen.push_back("impression"); };
        ad->onPaidEvent = [this](const std::string& c, long long) { seen.push_back("paid " + c); };
        ad->onAdDidDismissFullScreenContent = [this] { seen.push_back("dismissed"); };
        ad->onAdFailedToPresentFullScreenContent = [this](const std::string&) { seen.push_back("failed"); };
    }
};

}  // namespace

TEST(AppOpenAdClient, LoadsShowsOnceAndDismissesThroughTheCloseControl) {
    AppOpen a;
    a.load();
    ASSERT_TRUE(a.ad);
    a.watch();
    a.ad->show();
    a.run(0.05);
    engine::AdOverlay* overlay = engine::AdOverlay::find(a.world);
    ASSERT_NE(overlay, nullptr);
    overlay->close();
    // An ad can be shown once; the second show reports "failed" and adds no new "presented".
    a.ad->show();
    a.run(0.05);
    EXPECT_EQ(a.seen, (std::vector<std::string>{"presented", "impression", "paid USD", "dismissed", "failed"}));
}

TEST(AppOpenAdClient, ABadUnitOrAFailedLoadGivesAnError) {
    AppOpen a;
    a.load("ca-app-pub-123/1");
    EXPECT_FALSE(a.ad);
    EXPECT_EQ(a.error, "Invalid ad unit");
    a.client.tuning.appOpenLoadFailureRate = 1;
    a.load();
    EXPECT_FALSE(a.ad);
    EXPECT_EQ(a.error, "No fill");
}
