#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "scenarios/RunGame.h"

using scenario::runGame;
using scenario::TempDir;

namespace {

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        out.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(OptionsCheck, ABadOptionIsRefusedInOneLineBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> args;  // "@" stands for the test's folder
        const char* names;
    };
    const std::vector<Case> cases = {
        {{"--run-for", "nan"}, "--run-for"},
        {{"--run-for", "inf"}, "--run-for"},
        {{"--run-for", "0x10"}, "--run-for"},
        {{"--run-for", "-0"}, "--run-for"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--scene", ""}, "--scene"},
        {{"--until-scene", ""}, "--until-scene"},
        {{"--size", ""}, "--size"},
        {{"--screenshot", "nan:@/a.png"}, "--screenshot"},
        {{"--screenshot", "inf:@/a.png"}, "--screenshot"},
        {{"--screenshot", "0x1:@/a.png"}, "--screenshot"},
        {{"--screenshot", "3:@/a.png"}, "comes after the run ends"},
        {{"--screenshot", "1:@/missing/a.png"}, "@/missing\" does not exist"},
        {{"--screenshot", "1:@/folder"}, "is a folder"},
        {{"--state", "@/missing/state.json"}, "--state"},
        {{"--state", "@/folder"}, "--state"},
        {{"--state", "@/" + std::string(300, 's')}, "File name too long"},
        {{"--audio-out", "@/missing/mix.wav"}, "--audio-out"},
        {{"--events", "@/missing/e.jsonl"}, "--events"},
        {{"--log", "@/missing/log.txt"}, "--log"},
        {{"--data-dir", "@/afile"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
    };
    for (const Case& c : cases) {
        TempDir d;
        std::filesystem::create_directories(d.path() / "folder");
        std::ofstream(d.path() / "afile") << "x";
        auto at = [&](std::string s) {
            for (size_t p; (p = s.find('@')) != std::string::npos;) s.replace(p, 1, d.path().string());
            return s;
        };
        std::vector<std::string> args = {"--headless"};
        for (const auto& a : c.args) args.push_back(at(a));
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", d.str("data")});
        if (c.args[0] != "--run-for") args.insert(args.end(), {"--run-for", "2"});
        const std::string shown = c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 40) : "");
        const auto r = runGame(args);
        EXPECT_EQ(r.exitCode, 2) << shown << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << shown << ": " << r.output;
        EXPECT_NE(r.output.find(at(c.names)), std::string::npos) << shown << ": " << r.output;
        EXPECT_EQ(filesIn(d.path()), (std::vector<std::string>{"afile", "folder"})) << shown << ": nothing written";
    }
}

TEST(OptionsCheck, AScreenshotPastTheDefaultEndOfAHeadlessRunIsRefused) {
    TempDir d;
    const auto r = runGame({"--headless", "--data-dir", d.str("data"), "--screenshot", "400:" + d.str("late.png")});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot: \"" + d.str("late.png") + "\" at 400 s comes after the run ends at 300 s"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(d.path() / "data"));
}

TEST(OptionsCheck, AScreenshotNeverTakenOrNotWrittenFailsTheRun) {
    TempDir d;
    auto r = runGame({"--headless", "--data-dir", d.str("data"), "--until-scene", "Splash", "--screenshot",
                      "200:" + d.str("never.png")});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("\"" + d.str("never.png") + "\" was not taken"), std::string::npos) << r.output;

    r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", "--screenshot", "0.5:/dev/full"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--screenshot: \"/dev/full\" could not be written"), std::string::npos) << r.output;
}

TEST(OptionsCheck, AnOutputTheDiskWillNotTakeIsNamed) {
    TempDir d;
    auto r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", "--audio-out", "/dev/full"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("--audio-out: /dev/full"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(d.path() / "data" / "prefs.sqlite3")) << "refused before the store opens";

    r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", "--events", "/dev/full"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--events: \"/dev/full\" could not be written"), std::string::npos) << r.output;
}

TEST(OptionsCheck, ABadInputOrSettingsFileIsRefusedBeforeTheDataFolderIsMade) {
    TempDir d;
    std::ofstream(d.path() / "in.jsonl") << "{\"t\":1,\"type\":\"down\",\"x\":1e400,\"y\":2}\n";
    std::ofstream(d.path() / "settings.json") << R"({"localServices": {"ads": {"initDelay": 1e400}}})";
    for (const char* option : {"--input", "--settings"}) {
        const std::string file = d.str(option == std::string("--input") ? "in.jsonl" : "settings.json");
        const auto r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", option, file});
        EXPECT_EQ(r.exitCode, 2) << option << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << option << ": " << r.output;
        EXPECT_NE(r.output.find(file + ":"), std::string::npos) << option << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(d.path() / "data")) << option << ": nothing made";
    }
}
