/*
 * Follows the game from boot to an outcome, starting from saved data or content that each test
 * prepares. Saved progress is written straight into the SQLite file before the run, and broken
 * content replaces a file in a copy of the real folder. The tests then read the state and event
 * files to see which scene was reached, what was saved and how often a level was decided.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "tests/scenarios/RunGame.h"

using scenario::readJson;
using scenario::runGame;
using scenario::TempDir;

namespace {

// Must run before the game does, on a folder without a prefs file, since CREATE TABLE fails if the
// table exists. The rows are plain SQL appended to that statement. The function returns void
// because ASSERT_EQ needs it, and a failure there leaves only this helper, not the calling test.
void seed(const TempDir& data, const std::string& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(data.str("prefs.sqlite3").c_str(), &db), SQLITE_OK);
    const std::string sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);" + rows;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

TEST(GameFlow, AFreshDataFolderBootsIntoLevel1) {
    TempDir data;
    const auto run = runGame({"--headless", "--data-dir", data.str(), "--until-scene", "Level_1", "--state", data.str("s.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Json s = readJson(data.path() / "s.json");
    EXPECT_EQ(s["scene"], "Level_1");
    EXPECT_NEAR(s["time"].get<double>(), 3.5, 0.2);
    // Compared as text, so a renamed, added or reordered field fails as well as a changed value.
    EXPECT_EQ(s["game"].dump(), R"({"gameState":0,"currentMoney":0,"currentLevel":1,"currentRound":0,"currentSkin":"Default"})");
    EXPECT_TRUE(s["prefs"].contains("ListSkins"));
    EXPECT_FALSE(s["prefs"].contains("ListHats"));
}

TEST(GameFlow, ASeededLevelPicksTheFirstLevelScene) {
    TempDir data;
    // Level and Round are saved separately: Level picks the scene Level_4, while Round must come
    // back unchanged as currentRound.
    seed(data, "INSERT INTO prefs VALUES('Level','int',4),('Round','int',2),('Money','int',900);");
    const auto run = runGame({"--headless", "--data-dir", data.str(), "--until-scene", "Level_4", "--run-for", "8",
                              "--state", data.str("s.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Json s = readJson(data.path() / "s.json");
    EXPECT_EQ(s["scene"], "Level_4");
    EXPECT_EQ(s["game"]["currentRound"], 2);
    EXPECT_EQ(s["game"]["currentMoney"], 900);
}

TEST(GameFlow, AWonFirstLevelSavesTheAdvanceAndShowsTheWinScreenTwoSecondsLater) {
    TempDir data;
    const auto run = runGame({"--headless", "--data-dir", data.str(), "--autoplay", "--until-scene", "Win", "--run-for",
                              "90", "--state", data.str("s.json"), "--events", data.str("ev.jsonl")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("scenes: Boot Splash Level_1 Win"), std::string::npos) << run.output;
    const engine::Json s = readJson(data.path() / "s.json");
    EXPECT_EQ(s["game"]["currentMoney"], 200);
    EXPECT_EQ(s["prefs"].value("Level", 0), 2);
    std::vector<engine::Json> outcomes;
    for (const auto& e : scenario::readJsonLines(data.path() / "ev.jsonl"))
        if (e["client"] == "analytics" && (e["event"] == "Level_Win" || e["event"] == "Level_Lose")) outcomes.push_back(e);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0]["event"], "Level_Win");
    // The event carries round 0 and level 2, the level saved by the advance, not the one just won.
    EXPECT_EQ(outcomes[0]["params"]["Level"], "0_2");
    EXPECT_NEAR(s["time"].get<double>() - outcomes[0]["t"].get<double>(), 2.0, 0.05) << "the change comes 2 s after the win";
}

TEST(GameFlow, ABadCatalogueStopsWithStatusTwo) {
    TempDir content, data;
    // The rest of the content stays real, so the damaged catalogue is the only reason to stop.
    std::filesystem::copy(std::filesystem::path(GRABDASH_SOURCE_DIR) / "content", content.path(),
                          std::filesystem::copy_options::recursive);
    std::ofstream(content.path() / "catalogue/skins.json", std::ios::trunc) << R"({"data":[{"id":-1,)";
    const auto run = runGame({"--headless", "--content", content.str(), "--data-dir", data.str(), "--until-scene", "Level_1"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("catalogue/skins.json: not a catalogue of items: not valid JSON"), std::string::npos) << run.output;
}

TEST(GameFlow, ABadSavedSkinListIsKeptAndTheGameStarts) {
    TempDir data;
    // The saved list breaks off after a comma, so it cannot be parsed.
    seed(data, R"(INSERT INTO prefs VALUES('ListSkins','string','{"data":[{"id":5,"unlocked":true,');)");
    const auto run = runGame({"--headless", "--data-dir", data.str(), "--until-scene", "Level_1", "--state", data.str("s.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Json s = readJson(data.path() / "s.json");
    // The unreadable text must survive unchanged under a key of its own, so a player's list is not
    // lost when the game falls back to the default skin.
    EXPECT_EQ(s["prefs"]["ListSkins.corrupt"], R"({"data":[{"id":5,"unlocked":true,)");
    EXPECT_EQ(s["game"]["currentSkin"], "Default");
}

TEST(GameFlow, AThrowThroughTheAlarmFenceAtTheGuardBehindItLosesTheLevelOnce) {
    TempDir data;
    seed(data, "INSERT INTO prefs VALUES('Level','int',4),('Round','int',2);");
    // Play, then one throw at the far guard: the hand flies through the fence before him.
    std::ofstream script(data.str("in.jsonl"));
    // Play is clicked at 4.0 s, after the boot and splash scenes, which take about 3.5 s. The
    // press and release share one point 0.1 s apart, which makes a single throw.
    script << R"({"t":4.0,"type":"click","target":"PlayButton"})" << "\n"
           << R"({"t":5.0,"type":"down","x":618.8,"y":858.6})" << "\n"
           << R"({"t":5.1,"type":"up","x":618.8,"y":858.6})" << "\n";
    // Closing flushes the buffered lines to disk before the game opens the file.
    script.close();
    const auto run = runGame({"--headless", "--seed", "1", "--data-dir", data.str(), "--input", data.str("in.jsonl"),
                              "--run-for", "9", "--events", data.str("ev.jsonl")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> outcomes;
    for (const auto& e : scenario::readJsonLines(data.path() / "ev.jsonl"))
        if (e["client"] == "analytics" && (e["event"] == "Level_Win" || e["event"] == "Level_Lose"))
            outcomes.push_back(e["event"].get<std::string>() + " at " + e["t"].dump());
    // The hand meets the fence and then the guard, so a second outcome could be logged; exactly
    // one may be. The times are kept in the strings to show in a failure.
    ASSERT_EQ(outcomes.size(), 1u) << "one outcome for the one level played:\n"
                                   << testing::PrintToString(outcomes);
    EXPECT_EQ(outcomes[0].substr(0, 10), "Level_Lose");
    // The newline after Lose makes it the last scene of the run, so no other scene may follow it.
    EXPECT_NE(run.output.find("scenes: Boot Splash Level_4 Lose\n"), std::string::npos) << run.output;
}
