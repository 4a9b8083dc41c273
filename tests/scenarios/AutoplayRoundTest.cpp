/*
 * Runs the game headless under its own bot and judges it by what the run leaves behind: exit code,
 * printed scene list, event log and saved state. One helper makes the run and loads both files
 * into a single record, which the counting and scene helpers then search. Each test has its own
 * temporary folder, so the bot starts without saved progress.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "scenarios/RunGame.h"

namespace {

struct Played {
    scenario::Run run;
    std::vector<engine::Json> events;
    engine::Json state;
};

Played play(const scenario::TempDir& dir, double seconds) {
    Played p;
    p.run = scenario::runGame({"--headless", "--data-dir", dir.str("data"), "--autoplay", "--run-for",
                               std::to_string(seconds), "--events", dir.str("e.jsonl"), "--state", dir.str("s.json")});
    p.events = scenario::readJsonLines(dir.path() / "e.jsonl");
    p.state = scenario::readJson(dir.path() / "s.json");
    return p;
}

size_t count(const Played& p, const std::string& event, const std::string& param, const std::string& value) {
    size_t n = 0;
    for (const auto& e : p.events)
        if (e.value("client", "") == "analytics" && e.value("event", "") == event && e["params"].value(param, "") == value)
            ++n;
    return n;
}

// The executable's last line lists the scenes it went through.
bool visited(const Played& p, const std::string& sequence) { return p.run.output.find(sequence) != std::string::npos; }

}  // namespace

TEST(AutoplayRound, FromAFreshStartTheBotWinsPassesTheWinScreenAndPlaysTheNextLevel) {
    scenario::TempDir dir;
    const Played p = play(dir, 120);
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    EXPECT_TRUE(visited(p, "scenes: Boot Splash Level_1 Win Level_2")) << p.run.output;
    EXPECT_EQ(count(p, "Level_Win", "Level", "0_2"), 1u);
    // Either event satisfies this, so the check holds whether or not an ad could be shown.
    EXPECT_GE(count(p, "Show_Ads", "Ads_Type", "Interstitial") + count(p, "Not_Show_Ads", "Ads_Type", "Interstitial"), 1u)
        << "leaving the win screen asks for an interstitial";
    EXPECT_EQ(count(p, "Show_Ads", "Ads_Type", "Reward"), 0u) << "the plain bot leaves rewarded ads alone";
    EXPECT_GE(count(p, "user_property", "DayPlay", "1"), 1u);
    EXPECT_GE(p.state["prefs"].value("Money", 0), 200);
    // A quick bot may have gone round all five levels by then.
    EXPECT_GE(p.state["prefs"].value("Level", 0) + 5 * p.state["prefs"].value("Round", 0), 2);
}

TEST(AutoplayRound, WithAdsOnTheBotWatchesTheRewardForFiveTimesTheBase) {
    scenario::TempDir dir;
    setenv("GRABDASH_AUTOPLAY_ADS", "1", 1);
    const Played p = play(dir, 25);
    // Unset before the first assertion, because a failing ASSERT returns at once and would leave
    // the variable set for later tests in this process.
    unsetenv("GRABDASH_AUTOPLAY_ADS");
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    ASSERT_TRUE(visited(p, "scenes: Boot Splash Level_1 Win Level_2")) << p.run.output;
    EXPECT_GE(count(p, "Show_Ads", "Ads_Type", "Reward"), 1u);
    // An exact match, 5 x 200, so the 25 seconds must end before a second win pays out.
    EXPECT_EQ(p.state["prefs"].value("Money", 0), 1000) << "the first win with its reward watched";
}
