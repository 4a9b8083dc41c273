/*
 * Runs the game headless with its home, data, state and temporary folders redirected into a
 * private root, then checks which files and folders each run leaves behind. UserFolders supplies
 * both the environment handed to the run and the paths examined afterwards, so the two must agree.
 * Most cases follow the same path: build fresh folders, run, check the exit code, then look at the
 * disk. Together they cover the player's save, log rotation, stopping by signal, refused arguments
 * and a log that cannot be written.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenarios/RunGame.h"

using scenario::runGame;
using scenario::runGameAndSignal;
using scenario::TempDir;
namespace fs = std::filesystem;

namespace {

// The user's folders, all inside one temporary folder.
struct UserFolders {
    TempDir root;
    UserFolders() {
        // Only these two are made beforehand. "data" and "state" are left out so that finding them
        // later shows that a run created them.
        for (const char* d : {"home", "tmp"}) fs::create_directories(root.path() / d);
    }
    std::vector<std::string> env() const {
        return {"HOME=" + root.str("home"), "XDG_DATA_HOME=" + root.str("data"), "XDG_STATE_HOME=" + root.str("state"),
                "TMPDIR=" + root.str("tmp")};
    }
    fs::path save() const { return root.path() / "data" / "grabdash" / "prefs.sqlite3"; }
    fs::path runLog() const { return root.path() / "state" / "grabdash" / "grabdash.log"; }
};

// A file that cannot be opened reads as an empty string, so a missing log fails the text
// comparison instead of throwing.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(UserFolders, TheDemoNeverTouchesThePlayersSave) {
    UserFolders user;
    const auto demo = runGame({"--headless", "--autoplay", "--run-for", "6"}, user.env());
    ASSERT_EQ(demo.exitCode, 0) << demo.output;
    // Checks the folder rather than the save file, so even an empty "grabdash" folder counts as a
    // trace.
    EXPECT_FALSE(fs::exists(user.save().parent_path())) << "the demo wrote into the player's data folder";
    EXPECT_TRUE(fs::is_empty(user.root.path() / "tmp")) << "the demo's throwaway folder was left behind";
    EXPECT_NE(readAll(user.runLog()).find("throwaway data folder"), std::string::npos);

    // A player's own run saves where the player's data lives.
    const auto play = runGame({"--headless", "--run-for", "2"}, user.env());
    ASSERT_EQ(play.exitCode, 0) << play.output;
    // Also backs up the check above: the same environment without --autoplay does create this
    // path, so its absence after the demo means something.
    EXPECT_TRUE(fs::exists(user.save()));
}

TEST(UserFolders, EveryRunLogsToTheStateFolderAndTheLastRunsAreKept) {
    UserFolders user;
    // Six runs, seeds 100 to 105, are one more than the five logs kept, so the log of seed 100 has
    // to drop off the end.
    for (int run = 0; run < 6; ++run) {
        const auto r = runGame({"--headless", "--run-for", "0.1", "--data-dir", user.root.str("data"), "--seed",
                                std::to_string(100 + run)},
                               user.env());
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    const fs::path dir = user.runLog().parent_path();
    EXPECT_NE(readAll(dir / "grabdash.log").find("seed 105"), std::string::npos);
    // grabdash.log.N holds the run N runs before the last one.
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(readAll(dir / ("grabdash.log." + std::to_string(n))).find("seed " + std::to_string(105 - n)),
                  std::string::npos)
            << n;
    // Seed 105 is in grabdash.log and seeds 104 to 101 are in .1 to .4; a .5 would mean that seed
    // 100 was kept.
    EXPECT_FALSE(fs::exists(dir / "grabdash.log.5"));
}

TEST(UserFolders, ADemoStoppedByCtrlCStillTakesItsThrowawayFolderAway) {
    for (const int signal : {SIGINT, SIGTERM}) {
        UserFolders user;
        const fs::path tmp = user.root.path() / "tmp";
        // Once the throwaway folder is there the run is under way.
        const auto r = runGameAndSignal({"--headless", "--autoplay", "--run-for", "3000", "--state",
                                         user.root.str("state.json")},
                                        user.env(), signal, [&] { return !fs::is_empty(tmp); });
        ASSERT_FALSE(r.endedBySignal) << "signal " << signal << " ended the run without tidying up\n" << r.output;
        // A stopped run exits by itself with the shell's convention: 130 for SIGINT (2), 143 for
        // SIGTERM (15).
        EXPECT_EQ(r.exitCode, 128 + signal) << r.output;
        EXPECT_TRUE(fs::is_empty(tmp)) << "the demo's throwaway folder was left behind";
        EXPECT_TRUE(fs::exists(user.root.path() / "state.json")) << "the outputs are written as at a normal end";
    }
}

TEST(UserFolders, ARefusedRunWritesNothingRotatesNoLogAndMakesNoFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> args;  // "@" stands for the user's root folder
    };
    const Case cases[] = {
        {"no such scene", {"--scene", "Nope"}},
        {"no such scene to stop at", {"--until-scene", "Nope"}},
        {"settings that are no file", {"--settings", "/dev/null"}},
        {"a script that is no file", {"--input", "/dev/null"}},
        {"a content folder that is not there", {"--content", "@/nowhere"}},
        {"a recording the disk will not take", {"--audio-out", "/dev/full"}},
    };
    for (const Case& c : cases) {
        UserFolders user;
        // The last real run's logs, which five refused runs must not push out.
        fs::create_directories(user.runLog().parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the game starts.
        std::ofstream(user.runLog()) << "the last real run\n";
        for (int n = 1; n <= 4; ++n) std::ofstream(user.runLog().string() + "." + std::to_string(n)) << "run " << n << "\n";
        std::vector<std::string> args = {"--headless", "--run-for", "1", "--log", user.root.str("log.txt")};
        for (std::string a : c.args) {
            // Dropping the first two characters turns "@/nowhere" into "nowhere" under this case's
            // root, which is only known here.
            if (a[0] == '@') a = user.root.str(a.substr(2));
            args.push_back(a);
        }
        for (int run = 0; run < 5; ++run) {
            const auto r = runGame(args, user.env());
            ASSERT_EQ(r.exitCode, 2) << c.what << "\n" << r.output;
        }
        EXPECT_EQ(readAll(user.runLog()), "the last real run\n") << c.what;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(readAll(user.runLog().string() + "." + std::to_string(n)), "run " + std::to_string(n) + "\n")
                << c.what;
        EXPECT_FALSE(fs::exists(user.root.path() / "log.txt")) << c.what << ": no --log file";
        EXPECT_FALSE(fs::exists(user.root.path() / "data")) << c.what << ": no data folder";

        // With no folder of its own set and a home that is not there, nothing is made.
        const auto r = runGame(args, {"HOME=" + user.root.str("bogus/home"), "XDG_DATA_HOME=", "XDG_STATE_HOME="});
        EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << r.output;
        // Looks at the topmost missing folder, so creating any part of bogus/home is noticed.
        EXPECT_FALSE(fs::exists(user.root.path() / "bogus")) << c.what << ": nothing made under a bogus HOME";
    }
}

TEST(UserFolders, ALogTheDiskWillNotTakeFailsTheRunNamingIt) {
    UserFolders user;
    // /dev/full can be opened but refuses every write, so the failure comes from writing the log.
    // The expected code is 1, not the 2 of a refused run.
    const auto r = runGame({"--headless", "--run-for", "1", "--data-dir", user.root.str("data"), "--log", "/dev/full"},
                           user.env());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--log: \"/dev/full\" could not be written"), std::string::npos) << r.output;
}
