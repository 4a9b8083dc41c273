#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "tests/scenarios/RunGame.h"

using scenario::readJson;
using scenario::runGame;
using scenario::TempDir;

namespace {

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
    EXPECT_EQ(s["game"].dump(), R"({"gameState":0,"currentMoney":0,"currentLevel":1,"currentRound":0,"currentSkin":"Default"})");
    EXPECT_TRUE(s["prefs"].contains("ListSkins"));
    EXPECT_FALSE(s["prefs"].contains("ListHats"));
}

TEST(GameFlow, ASeededLevelPicksTheFirstLevelScene) {
    TempDir data;
    seed(data, "INSERT INTO prefs VALUES('Level','int',4),('Round','int',2),('Money','int',900);");
    const auto run = runGame({"--headless", "--data-dir", data.str(), "--until-scene", "Level_4", "--run-for", "8",
                              "--state", data.str("s.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Json s = readJson(data.path() / "s.json");
    EXPECT_EQ(s["scene"], "Level_4");
    EXPECT_EQ(s["game"]["currentRound"], 2);
    EXPECT_EQ(s["game"]["currentMoney"], 900);
}

TEST(GameFlow, TheFirstLevelIsWonOrLostByItsControls) {
    struct Case {
        const char* what;
        const char* press;
        const char* scenes;
        int money, savedLevel;
        const char* event;
    };
    const Case cases[] = {
        {"taking the gold", "Take_Gold_1", "scenes: Boot Splash Level_1 Win", 200, 2, "Level_Win 0_2"},
        {"the alarm", "AlarmButton", "scenes: Boot Splash Level_1 Lose", 0, 0, "Level_Lose 0_1"},
    };
    for (const Case& c : cases) {
        TempDir data;
        std::ofstream(data.path() / "in.jsonl") << R"({"t":4.0,"type":"click","target":"PlayButton"})" << "\n"
                                                << R"({"t":5.5,"type":"click","target":")" << c.press << R"("})" << "\n";
        const auto run = runGame({"--headless", "--data-dir", data.str(), "--input", data.str("in.jsonl"), "--until-scene",
                                  c.scenes + std::string(c.scenes).rfind(' ') + 1, "--run-for", "10", "--state",
                                  data.str("s.json"), "--events", data.str("ev.jsonl")});
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.scenes), std::string::npos) << c.what << ": " << run.output;
        const engine::Json s = readJson(data.path() / "s.json");
        EXPECT_NEAR(s["time"].get<double>(), 7.5, 0.1) << c.what << ": the change comes 2 s after the outcome";
        EXPECT_EQ(s["game"]["currentMoney"], c.money) << c.what;
        EXPECT_EQ(s["prefs"].value("Level", 0), c.savedLevel) << c.what;
        std::vector<std::string> outcomes;
        for (const auto& e : scenario::readJsonLines(data.path() / "ev.jsonl"))
            if (e["client"] == "analytics" && (e["event"] == "Level_Win" || e["event"] == "Level_Lose"))
                outcomes.push_back(e["event"].get<std::string>() + " " + e["params"]["Level"].get<std::string>());
        EXPECT_EQ(outcomes, std::vector<std::string>{c.event}) << c.what;
    }
}

TEST(GameFlow, ABadCatalogueStopsWithStatusTwo) {
    TempDir content, data;
    std::filesystem::copy(std::filesystem::path(GRABDASH_SOURCE_DIR) / "content", content.path(),
                          std::filesystem::copy_options::recursive);
    std::ofstream(content.path() / "catalogue/skins.json", std::ios::trunc) << R"({"data":[{"id":-1,)";
    const auto run = runGame({"--headless", "--content", content.str(), "--data-dir", data.str(), "--until-scene", "Level_1"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("catalogue/skins.json: not a catalogue of items: not valid JSON"), std::string::npos) << run.output;
}

TEST(GameFlow, ABadSavedSkinListIsKeptAndTheGameStarts) {
    TempDir data;
    seed(data, R"(INSERT INTO prefs VALUES('ListSkins','string','{"data":[{"id":5,"unlocked":true,');)");
    const auto run = runGame({"--headless", "--data-dir", data.str(), "--until-scene", "Level_1", "--state", data.str("s.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Json s = readJson(data.path() / "s.json");
    EXPECT_EQ(s["prefs"]["ListSkins.corrupt"], R"({"data":[{"id":5,"unlocked":true,)");
    EXPECT_EQ(s["game"]["currentSkin"], "Default");
}
