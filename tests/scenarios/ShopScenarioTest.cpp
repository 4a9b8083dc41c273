#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Image.h"
#include "scenarios/RunGame.h"

using scenario::readJson;
using scenario::runGame;
using scenario::TempDir;

namespace {

// Objects of the state dump whose path ends with "/<skin>", with their active flags.
std::vector<std::pair<std::string, bool>> modelsNamed(const engine::Json& state, const std::string& skin) {
    std::vector<std::pair<std::string, bool>> out;
    // The slash makes the last path part match as a whole. For "/Ninja", 6 characters, the path
    // "Hand/Ninja" of 10 is compared from position 4.
    const std::string tail = "/" + skin;
    for (const auto& o : state["objects"]) {
        const std::string path = o["path"].get<std::string>();
        if (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            out.emplace_back(path, o["active"].get<bool>());
    }
    return out;
}

// A path that isn't in the dump also gives false, so only a true result proves that the object
// exists.
bool activeAt(const engine::Json& state, const std::string& path) {
    for (const auto& o : state["objects"])
        if (o["path"] == path) return o["active"].get<bool>();
    return false;
}

// The preference holds JSON as text inside the JSON dump, so it has to be parsed a second time. A
// skin missing from the list counts as locked.
bool skinUnlocked(const engine::Json& state, const std::string& skin) {
    const engine::Json list = engine::Json::parse(state["prefs"]["ListSkins"].get<std::string>());
    for (const auto& e : list["data"])
        if (e["name"] == skin) return e["unlocked"].get<bool>();
    return false;
}

TEST(ShopScenario, AnUnlockedSkinIsWornInTheLevelAndAfterARestart) {
    TempDir d;
    // From a fresh start: open the shop in Level_1, watch one advertisement for the
    // Ninja (none left to watch: one unlocks it), wear it, close the shop and play.
    std::ofstream(d.path() / "input.jsonl") << R"({"t":4.5,"type":"click","target":"ShopButton"}
{"t":5.0,"type":"click","target":"Card_Ninja"}
{"t":5.5,"type":"click","target":"Ads_Ninja"}
{"t":11.2,"type":"click","target":"AdClose"}
{"t":11.6,"type":"click","target":"Equip_Ninja"}
{"t":12.0,"type":"click","target":"ShopBack"}
{"t":12.5,"type":"click","target":"PlayButton"}
)";
    // The script leaves 5.7 s between starting the advertisement and closing it, so that it can
    // play out, and the run goes on for 2 s after the click on PlayButton. The fixed seed keeps
    // the round the same each time.
    auto r = runGame({"--headless", "--seed", "4", "--data-dir", d.str("data"), "--input", d.str("input.jsonl"),
                      "--run-for", "14.5", "--state", d.str("state.json"), "--events", d.str("events.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const engine::Json state = readJson(d.path() / "state.json");
    EXPECT_EQ(state["scene"], "Level_1");
    EXPECT_EQ(state["game"]["currentSkin"], "Ninja");
    // The choice is saved by catalogue id, not by name.
    EXPECT_EQ(state["prefs"]["Skin"], 6);
    EXPECT_TRUE(skinUnlocked(state, "Ninja"));
    EXPECT_EQ(state["game"]["gameState"], 1) << "playing";
    EXPECT_FALSE(activeAt(state, "DontDestroy/ItemShopManager/ShopPanel")) << "the shop is closed";

    // The hand and every guard wear it, and nothing else.
    EXPECT_TRUE(activeAt(state, "Hand/Ninja"));
    // Counted because the loop would pass without checking anything if the dump held no guards.
    int guards = 0;
    for (const auto& [path, active] : modelsNamed(state, "Ninja"))
        if (path.find("/WornSkin/") != std::string::npos) {
            EXPECT_TRUE(active) << path;
            ++guards;
        }
    EXPECT_GE(guards, 1);
    // The other half of the check: a wearer that shows Ninja must not show the default look at the
    // same time.
    for (const auto& [path, active] : modelsNamed(state, "Default")) {
        if (path.find("/WornSkin/") != std::string::npos || path == "Hand/Default") {
            EXPECT_FALSE(active) << path;
        }
    }

    // A restart: the skin is still worn.
    auto again = runGame({"--headless", "--seed", "4", "--data-dir", d.str("data"), "--run-for", "5", "--state",
                          d.str("state2.json")});
    // This run had the same data folder but no clicks, so the skin can come only from the saves.
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const engine::Json after = readJson(d.path() / "state2.json");
    EXPECT_EQ(after["scene"], "Level_1");
    EXPECT_EQ(after["game"]["currentSkin"], "Ninja");
    EXPECT_TRUE(skinUnlocked(after, "Ninja"));
    // Guards of the round's variant are dressed at their scene start; those of the
    // hidden variants only when they come into play.
    int dressed = 0;
    // find() == 0 means the path begins with Environment_1. `active` adds 1 or 0, and a single
    // dressed guard is enough, as the others may not be in play yet.
    for (const auto& [path, active] : modelsNamed(after, "Ninja"))
        if (path.find("Environment_1/") == 0 && path.find("/WornSkin/") != std::string::npos) dressed += active;
    EXPECT_GE(dressed, 1);
    // Holds for all guards, dressed or not: none may show the default look.
    for (const auto& [path, active] : modelsNamed(after, "Default")) {
        if (path.find("/WornSkin/") != std::string::npos) {
            EXPECT_FALSE(active) << path;
        }
    }
}

TEST(ShopScenario, TheAppOpenAdvertisementWaitsForTheSecondRun) {
    TempDir d;
    auto first = runGame({"--headless", "--seed", "2", "--data-dir", d.str("data"), "--run-for", "3", "--events",
                          d.str("first.jsonl"), "--state", d.str("first.json")});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Each comparison yields true or false and adds 1 or 0. Only events of the app_open client
    // count, so other advertisements don't disturb the result.
    auto count = [](const std::vector<engine::Json>& events, const char* name) {
        int n = 0;
        for (const auto& e : events) n += e["client"] == "app_open" && e["event"] == name;
        return n;
    };
    const auto e1 = scenario::readJsonLines(d.path() / "first.jsonl");
    // The advertisement was loaded, so its absence on screen isn't for want of one.
    EXPECT_EQ(count(e1, "loaded"), 1);
    EXPECT_EQ(count(e1, "show"), 0) << "never on the very first run";
    // Already set at the end of the first run; the second run finds it in the same folder.
    EXPECT_EQ(readJson(d.path() / "first.json")["prefs"]["NewPlay"], 1);

    // Same seed, folder and length as before, so the data saved by the first run is what makes the
    // difference.
    auto second = runGame({"--headless", "--seed", "2", "--data-dir", d.str("data"), "--run-for", "3", "--events",
                           d.str("second.jsonl")});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto e2 = scenario::readJsonLines(d.path() / "second.jsonl");
    EXPECT_EQ(count(e2, "show"), 1);
    EXPECT_EQ(count(e2, "displayed"), 1);
}

TEST(ShopScenario, TheNoticeThatNoVideoIsReadyIsASolidPanelOverTheCards) {
    TempDir d;
    // An advertisement network that never fills: asking for a video opens the notice.
    engine::Json settings = readJson(std::filesystem::path(GRABDASH_SOURCE_DIR) / "content/settings/deployment.json");
    settings["localServices"]["ads"]["loadFailureRate"] = 1.0;
    std::ofstream(d.path() / "settings.json") << settings.dump();
    std::ofstream(d.path() / "input.jsonl") << R"({"t":4.5,"type":"click","target":"ShopButton"}
{"t":5.0,"type":"click","target":"Ads_Dado"}
)";
    auto r = runGame({"--headless", "--data-dir", d.str("data"), "--settings", d.str("settings.json"), "--input",
                      d.str("input.jsonl"), "--run-for", "6", "--screenshot", "5.5:" + d.str("notice.png")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const engine::Image shot = engine::Image::load(d.str("notice.png"));
    ASSERT_EQ(shot.width, 720);
    // Where the panel lies over a card's light face, its green price, a purple button
    // and the shop's dark ground, it shows one and the same dark colour.
    const engine::Vec4 ground = shot.at(360, 545);
    EXPECT_LT(std::max({ground.x, ground.y, ground.z}), 0.25f) << "a dark panel";
    for (const auto& [x, y] : {std::pair{120, 600}, {120, 700}, {600, 740}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shot.at(x, y)[c], ground[c], 4 / 255.0f) << "the panel at " << x << "," << y << " lets through";
    // Its message is drawn in white on it.
    int bright = 0;
    for (int y = 590; y < 690; ++y)
        for (int x = 120; x < 600; ++x) bright += std::min({shot.at(x, y).x, shot.at(x, y).y, shot.at(x, y).z}) > 0.9f;
    EXPECT_GT(bright, 500) << "the message";
}

}  // namespace
