/*
 * Checks the analytics wrapper: its count of days played, its start-up check and the events it
 * logs. boot() fixes the date, starts the wrapper and runs long enough for the asynchronous
 * dependency check to finish, after which the stored count and the user property can be read. The
 * remaining tests call the tracking methods directly and compare the entries in the events log.
 * The last one repeats a whole run to show that the timing is reproducible.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/WallClock.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/TempDir.h"

namespace {

struct Date {
    int year, month, day;
};

// Starts the analytics wrapper as the boot sequence does, and waits for the check.
void boot(ServicesFixture& f, Date d) {
    // The date comes first, because the day is compared and stored once the check has finished.
    f.world.system<engine::WallClock>().setLocalDate(d.year, d.month, d.day);
    f.analytics->InitFireBase();
    f.run(1.0);
}

// Returns the DayPlay values in the order they were set, so back() is the latest and the size
// tells how often it was set.
std::vector<std::string> dayPlayProperties(ServicesFixture& f) {
    std::vector<std::string> out;
    for (const auto& e : f.events().find("analytics", "user_property")) out.push_back(e["params"]["DayPlay"]);
    return out;
}

}  // namespace

TEST(FireBaseManagerDayPlay, FirstStartCountsOneAndSetsThePropertyTwice) {
    ServicesFixture f;
    boot(f, {2024, 3, 14});
    EXPECT_EQ(f.store().getInt("DayPlay"), 1);
    EXPECT_EQ(f.store().getInt("LastPlayed"), 14);
    EXPECT_EQ(dayPlayProperties(f), (std::vector<std::string>{"1", "1"}));
    EXPECT_FALSE(f.store().hasPendingWrites()) << "the count is saved";
    EXPECT_TRUE(f.world.system<engine::AnalyticsClient>().collectionEnabled());
}

TEST(FireBaseManagerDayPlay, CountsDistinctDaysOfTheMonth) {
    struct Case {
        const char* name;
        Date first, second;
        int count;
    };
    // Just the day of the month is compared, and for difference, not order. 14 March and 14 April
    // count as one day, while going from 31 to 1 counts as a new one.
    const Case cases[] = {
        {"same day", {2024, 3, 14}, {2024, 3, 14}, 1},
        {"next day", {2024, 3, 14}, {2024, 3, 15}, 2},
        {"a month later on the same day", {2024, 3, 14}, {2024, 4, 14}, 1},
        {"31st then the 1st", {2024, 1, 31}, {2024, 2, 1}, 2},
    };
    for (const Case& c : cases) {
        ServicesFixture f;
        boot(f, c.first);
        // The second start uses the same fixture, so it finds the count and day stored by the
        // first.
        boot(f, c.second);
        EXPECT_EQ(f.store().getInt("DayPlay"), c.count) << c.name;
        EXPECT_EQ(f.store().getInt("LastPlayed"), c.second.day) << c.name;
        EXPECT_EQ(dayPlayProperties(f).back(), std::to_string(c.count)) << c.name;
    }
}

TEST(FireBaseManagerDayPlay, ACountAtTheIntsEndStaysThere) {
    ServicesFixture f;
    f.store().setInt("DayPlay", INT_MAX);
    // Day 13 differs from day 14, so this start would normally add one, and INT_MAX + 1 would
    // overflow.
    f.store().setInt("LastPlayed", 13);
    f.store().flush();
    boot(f, {2024, 3, 14});
    EXPECT_EQ(f.store().getInt("DayPlay"), INT_MAX);
    EXPECT_EQ(dayPlayProperties(f).back(), std::to_string(INT_MAX));
}

TEST(FireBaseManagerInit, AFailedDependencyCheckLogsTheResultAndCountsNothing) {
    engine::LogCapture log;
    ServicesFixture f;
    f.world.system<engine::AnalyticsClient>().configuredStatus = engine::AnalyticsClient::DependencyStatus::UnavailableMissing;
    boot(f, {2024, 3, 14});
    EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    // The key must be absent altogether: the day is not counted as 0 or 1 when the check fails.
    EXPECT_FALSE(f.store().hasKey("DayPlay"));
    EXPECT_FALSE(f.world.system<engine::AnalyticsClient>().collectionEnabled());
}

TEST(FireBaseManagerInit, ARefusedUserPropertyIsLoggedAndTheGameGoesOn) {
    engine::LogCapture log;
    ServicesFixture f;
    // The space and the exclamation mark break the naming rule. The call logs this and returns,
    // and the property is not stored.
    f.analytics->SetPropertieUser("Day Play!", "1");
    EXPECT_EQ(log.count("user property name \"Day Play!\" is not 1 to 24 letters, digits or '_'"), 1);
    EXPECT_TRUE(f.world.system<engine::AnalyticsClient>().userProperties().empty());
}

TEST(FireBaseManagerEvents, EachOperationLogsItsEventAndParameter) {
    ServicesFixture f;
    using T = AdManager::TypeAds;
    f.analytics->TrackingLevelWin("0_3");
    f.analytics->TrackingLevelLose("1_2");
    f.analytics->TrackingAdsShow(T::Reward);
    f.analytics->TrackingAdsNotShow(T::Interstitial);
    f.analytics->TrackingAdsFail(T::Banner);
    f.analytics->TrackingRewardShowFail(T::Reward);
    f.analytics->TrackingAdsClick(T::Interstitial);
    f.analytics->TrackingIAPClick("pack");
    f.analytics->TrackingIAPBought("pack2");
    // Event name, parameter name and value, in the order of the calls above, because the entries
    // are compared by position.
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"Level_Win", "Level", "0_3"},          {"Level_Lose", "Level", "1_2"},
        {"Show_Ads", "Ads_Type", "Reward"},     {"Not_Show_Ads", "Ads_Type", "Interstitial"},
        {"Load_Ads_Fail", "Ads_Type", "Banner"}, {"Show_Reward_Ads_Fail", "Ads_Type", "Reward"},
        {"Click_Ads", "Ads_Type", "Interstitial"}, {"IAP_Click", "Package", "pack"},
        {"IAP_Bought", "Package", "pack2"},
    };
    const auto& entries = f.events().entries();
    // Stops the test on a different size, so the indexing below stays in range.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [event, param, value] = expected[i];
        EXPECT_EQ(entries[i]["client"], "analytics") << event;
        EXPECT_EQ(entries[i]["event"], event);
        EXPECT_EQ(entries[i]["params"], engine::Json({{param, value}})) << event;
    }
}

TEST(FireBaseManagerEvents, EventsLogLinesHaveTheDocumentedForm) {
    testsupport::TempDir dir;
    const auto path = dir / "events.jsonl";
    {
        // The inner block destroys the fixture before the file is read back.
        ServicesFixture f;
        ASSERT_TRUE(f.events().open(path.string()));
        f.run(0.5);
        f.analytics->TrackingLevelWin("0_2");
    }
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The time is 31 frames of 1/60 s, or 0.51667, written with three decimals.
    EXPECT_EQ(line, R"({"t":0.517,"client":"analytics","event":"Level_Win","params":{"Level":"0_2"}})");
    EXPECT_FALSE(std::getline(in, line));
}

TEST(FireBaseManagerInit, TheAsynchronousCheckCompletesAtTheSameGameTimeEveryRun) {
    auto runOnce = [] {
        ServicesFixture f;
        f.ads->RequestAdsAtStartGame();
        // Some loads fail at random, so equal logs also mean that the random choices repeat from
        // run to run.
        f.network().tuning.adLoadFailureRate = 0.3;
        f.run(0.3);
        f.analytics->InitFireBase();
        f.run(30);
        std::string out;
        for (const auto& e : f.events().entries()) out += e.dump() + "\n";
        return out;
    };
    const std::string first = runOnce();
    // Makes sure the check's completion is in the compared text. Otherwise the runs could match
    // without covering it.
    EXPECT_NE(first.find("dependencies_checked"), std::string::npos);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(runOnce(), first) << "run " << i + 2;
}
