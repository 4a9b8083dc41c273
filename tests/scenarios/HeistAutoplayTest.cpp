/*
 * Checks that the autoplay bot, starting with no saves, wins level 1 within 60 s and that the
 * advance is both reported and saved.
 */
#include <gtest/gtest.h>

#include "tests/scenarios/RunGame.h"

namespace {

TEST(HeistAutoplay, BotWinsTheFirstLevelFromAFreshStart) {
    scenario::TempDir dir;
    const auto run = scenario::runGame({"--headless", "--data-dir", dir.str(), "--autoplay", "--until-scene", "Win",
                                        "--run-for", "60", "--events", dir.str("e.jsonl"), "--state",
                                        dir.str("state.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto state = scenario::readJson(dir.path() / "state.json");
    EXPECT_EQ(state["scene"], "Win") << run.output;
    // All events are read and not just the first match, so a win reported twice fails as well.
    int wins = 0;
    for (const auto& e : scenario::readJsonLines(dir.path() / "e.jsonl"))
        if (e.value("event", "") == "Level_Win") {
            ++wins;
            EXPECT_EQ(e["params"]["Level"], "0_2") << "level 1 won, level 2 next";
        }
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(state["prefs"]["Level"], 2) << "the advance is saved";
}

}  // namespace
