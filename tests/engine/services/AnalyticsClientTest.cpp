/*
 * Drives the analytics client with whole frames of a seeded test world. The dependency check has
 * to call back from inside a frame, at a time the seed alone decides. Refused input is seen in two
 * ways: a dropped event leaves EventsLog empty, and a bad user property throws.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/EventsLog.h"
#include "support/EngineWorld.h"

using engine::AnalyticsClient;

TEST(AnalyticsClient, TheCheckCompletesOnTheGameThreadAtAGameTimeFixedByTheSeed) {
    auto completion = [](uint64_t seed) {
        testsupport::EngineWorld world(seed);
        auto& client = world.system<AnalyticsClient>();
        double at = -1;
        std::thread::id thread;
        client.checkAndFixDependenciesAsync([&](AnalyticsClient::DependencyStatus s) {
            EXPECT_EQ(s, AnalyticsClient::DependencyStatus::Available);
            at = world.clock.time;
            thread = std::this_thread::get_id();
        });
        while (at < 0 && world.clock.time < 5) world.frame(1.0 / 60.0);
        EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_GE(at, client.checkLatencyMin);
        // The callback comes with a frame, so it may be up to 1/60 s later than the latency
        // itself; 1e-9 absorbs rounding in the summed clock.
        EXPECT_LE(at, client.checkLatencyMax + 1.0 / 60.0 + 1e-9);
        return at;
    };
    const double first = completion(11);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(completion(11), first);
}

TEST(AnalyticsClient, RefusesNamesARealClientRefuses) {
    testsupport::EngineWorld world;
    auto& client = world.system<AnalyticsClient>();
    // One rule is broken per call: a leading digit, a space in a parameter name, a value of 101
    // characters.
    client.logEvent("1_Level", "Level", "x");
    client.logEvent("Level_Win", "Le vel", "x");
    client.logEvent("Level_Win", "Level", std::string(101, 'x'));
    EXPECT_TRUE(world.system<engine::EventsLog>().entries().empty());
    EXPECT_THROW(client.setUserProperty(std::string(25, 'a'), "1"), engine::AnalyticsError);
    EXPECT_THROW(client.setUserProperty("DayPlay", std::string(37, '1')), engine::AnalyticsError);
    client.setUserProperty("DayPlay", "3");
    EXPECT_EQ(client.userProperties().at("DayPlay"), "3");
}
