/*
 * Checks when the app-open advertisement is loaded, shown, kept and dropped. The fixture makes a
 * load take exactly one second and fixes the calendar, so tests can step past the load and then
 * move the clock to age the advertisement. Whether a finished load is shown at once depends on the
 * splash screen still being there and on the saved "NewPlay" flag. Both have to be arranged before
 * the load ends.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AppOpenAdClient.h"
#include "engine/services/WallClock.h"
#include "game/core/SplashScreen.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/ServicesFixture.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The services fixture plus an app-open manager, a splash screen that can be taken
// down, a pinned calendar and an app-open client that loads in exactly 1 s.
struct AppOpenFixture : ServicesFixture {
    AppOpenAdManager* appOpen = nullptr;
    engine::Object* splash = nullptr;

    // A failureRate of 1 makes the loads fail. Without the splash screen a finished load is
    // neither shown nor recorded as a first run.
    explicit AppOpenFixture(bool withSplash = true, double failureRate = 0) {
        auto& client = world.system<engine::AppOpenAdClient>();
        // Equal bounds remove the random spread, so running 1.1 s is enough to pass the end of a
        // load.
        client.tuning.appOpenLoadLatencyMin = client.tuning.appOpenLoadLatencyMax = 1.0;
        client.tuning.appOpenLoadFailureRate = failureRate;
        clock().setLocalDate(2026, 3, 14);
        engine::Object& keep = world.createObject("AppOpen");
        world.dontDestroyOnLoad(keep);
        appOpen = keep.addComponent<AppOpenAdManager>();
        if (withSplash) {
            splash = &world.createObject("SplashScreen");
            splash->addComponent<SplashScreen>();
        }
        step();
    }
    engine::WallClock& clock() { return world.system<engine::WallClock>(); }
    bool adOnScreen() { return engine::AdOverlay::find(world) != nullptr; }
    void closeSplash() {
        world.destroy(*splash);
        // The step lets the destruction take effect before the test goes on.
        step();
    }
};

TEST(AppOpenAdManager, TheFirstRunOnlyRemembersIt) {
    AppOpenFixture f;
    f.appOpen->LoadAd();
    f.run(1.1);
    EXPECT_TRUE(f.appOpen->ad) << "loaded";
    EXPECT_EQ(f.store().getInt("NewPlay", 0), 1);
    // The flag must already be saved, not merely set, or the next start would count as the first
    // run again.
    EXPECT_FALSE(f.store().hasPendingWrites());
    EXPECT_FALSE(f.adOnScreen()) << "nothing on the very first run";
    EXPECT_EQ(f.count("app_open", "show"), 0u);
}

TEST(AppOpenAdManager, TheNextRunShowsAndAClosedOneLoadsTheNext) {
    // The store already holds "NewPlay".
    AppOpenFixture next;
    next.store().setInt("NewPlay", 1);
    engine::LogCapture log;
    next.appOpen->LoadAd();
    next.run(1.1);
    EXPECT_TRUE(next.adOnScreen());
    EXPECT_TRUE(next.appOpen->isShowingAd);
    // The load takes 1 s and a frame is 1/60 s. The tolerance allows for about three frames.
    EXPECT_NEAR(next.appOpen->timeFirstShow, 1.0 + 1.0 / 60, 0.05);
    EXPECT_TRUE(log.contains("Displayed app open ad"));
    EXPECT_TRUE(log.contains("Recorded ad impression"));
    EXPECT_TRUE(log.contains("Received paid event. (currency: USD, value: 1000"));

    // Closing it drops it and loads the next one at once.
    const size_t loads = next.count("app_open", "load");
    engine::AdOverlay::find(next.world)->close();
    next.step();
    EXPECT_TRUE(log.contains("Closed app open ad"));
    EXPECT_FALSE(next.appOpen->isShowingAd);
    EXPECT_FALSE(next.adOnScreen());
    EXPECT_EQ(next.count("app_open", "load"), loads + 1);
}

TEST(AppOpenAdManager, ALoadThatEndsAfterTheSplashWaitsUnshown) {
    AppOpenFixture f;
    f.store().setInt("NewPlay", 1);
    f.appOpen->LoadAd();
    // The splash goes while the load is still under way. The finished advertisement is kept for
    // later instead of being dropped.
    f.closeSplash();
    f.run(1.1);
    EXPECT_TRUE(f.appOpen->ad);
    EXPECT_TRUE(f.appOpen->IsAdAvailable());
    EXPECT_FALSE(f.adOnScreen());
}

TEST(AppOpenAdManager, WithoutASplashScreenTheFirstRunIsNotMarked) {
    AppOpenFixture fresh(false);
    fresh.appOpen->LoadAd();
    fresh.run(1.1);
    EXPECT_TRUE(fresh.appOpen->ad);
    EXPECT_FALSE(fresh.store().hasKey("NewPlay"));
}

TEST(AppOpenAdManager, AgeAndOtherAdvertisementsMakeItUnavailable) {
    AppOpenFixture f;
    // With the splash gone the loaded advertisement stays unshown, so its age can be tested.
    f.closeSplash();
    f.appOpen->LoadAd();
    f.run(1.1);
    ASSERT_TRUE(f.appOpen->ad);
    struct Case {
        std::chrono::system_clock::duration age;
        bool available;
    };
    const auto loaded = f.appOpen->loadTime;
    // The limit of four hours is exclusive: at 3:59:59 the advertisement is still available, at
    // 4:00:00 it is not.
    const Case cases[] = {{0s, true}, {3h + 59min + 59s, true}, {4h, false}, {5h, false}};
    for (const Case& c : cases) {
        f.clock().set(loaded + c.age);
        EXPECT_EQ(f.appOpen->IsAdAvailable(), c.available)
            << std::chrono::duration_cast<std::chrono::seconds>(c.age).count() << " s old";
    }
    // Back to age zero, so that isShowAds is the one thing left that can make it unavailable.
    f.clock().set(loaded);
    f.ads->isShowAds = true;
    EXPECT_FALSE(f.appOpen->IsAdAvailable()) << "a full-screen advertisement was just shown";
    f.ads->isShowAds = false;
    EXPECT_TRUE(f.appOpen->IsAdAvailable());

    // Available: a load asks for nothing. Stale: it loads a fresh one.
    const size_t loads = f.count("app_open", "load");
    f.appOpen->LoadAd();
    EXPECT_EQ(f.count("app_open", "load"), loads);
    f.clock().set(loaded + 4h);
    f.appOpen->LoadAd();
    EXPECT_EQ(f.count("app_open", "load"), loads + 1);
    f.run(1.1);
    // The load time comes from the calendar clock, which stayed where it was set while 1.1 s of
    // game time passed.
    EXPECT_EQ(f.appOpen->loadTime, loaded + 4h);
    EXPECT_TRUE(f.appOpen->IsAdAvailable());
}

TEST(AppOpenAdManager, NoSecondShowWhileOneIsOnScreen) {
    AppOpenFixture f;
    f.store().setInt("NewPlay", 1);
    f.appOpen->LoadAd();
    f.run(1.1);
    ASSERT_TRUE(f.appOpen->isShowingAd);
    const size_t shows = f.count("app_open", "show");
    f.appOpen->ShowAdIfAvailable();
    f.step();
    EXPECT_EQ(f.count("app_open", "show"), shows);
    EXPECT_TRUE(f.adOnScreen());
}

TEST(AppOpenAdManager, ALoadFailureIsLoggedOnceAndNotRetried) {
    AppOpenFixture f(true, 1.0);
    engine::LogCapture log;
    f.appOpen->LoadAd();
    // Three times the load time, so an immediate retry would have been logged and counted.
    f.run(3);
    EXPECT_EQ(log.count("Failed to load the ad. (reason: No fill)"), 1) << "no retry of its own";
    EXPECT_FALSE(f.appOpen->ad);
    EXPECT_EQ(f.count("app_open", "load"), 1u);
}

TEST(AppOpenAdManager, FailingToPresentDropsItAndLoadsAgain) {
    engine::LogCapture log;
    AppOpenFixture g;
    g.store().setInt("NewPlay", 1);
    g.closeSplash();
    g.appOpen->LoadAd();
    g.run(1.1);
    ASSERT_TRUE(g.appOpen->ad);
    // This takes the full-screen place first, which makes the following attempt to present fail.
    engine::AdOverlay::openFullScreen(g.world, [] {});  // another full-screen advertisement
    g.appOpen->ShowAdIfAvailable();
    g.step();
    EXPECT_TRUE(log.contains("Failed to present the ad (reason: Another full-screen ad is showing)"));
    EXPECT_FALSE(g.appOpen->ad);
    // The first load plus the one started by the failure. That second load has not finished after
    // a single step, so ad is still empty.
    EXPECT_EQ(g.count("app_open", "load"), 2u);
}

}  // namespace
