#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/render/Image.h"
#include "scenarios/RunGame.h"

using scenario::runGame;
using scenario::TempDir;

extern char** environ;

namespace {

// An X server of its own (Xvfb) with one 1920x1080 screen, for as long as it lives.
class VirtualScreen {
public:
    explicit VirtualScreen(const TempDir& dir) : file_(dir.str("xdisplay")) {
        const std::string fd = std::to_string(3);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 3, file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // Xvfb writes its display number once it takes connections.
        for (int i = 0; pid_ && i < 100 && display_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(file_);
            std::string n;
            if (in >> n) display_ = ":" + n;
        }
    }
    ~VirtualScreen() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    std::string file_;
    pid_t pid_ = 0;
    std::string display_;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Window, ADisplayThatCannotBeOpenedIsTreatedAsNone) {
    // With no driver named, SDL falls back to drawing off-screen: no window anyone sees.
    for (const char* driver : {"SDL_VIDEODRIVER=x11", "SDL_VIDEODRIVER="}) {
        TempDir d;
        auto r = runGame({"--data-dir", d.str("data"), "--until-scene", "Level_1"}, {"DISPLAY=:97", driver});
        ASSERT_EQ(r.exitCode, 0) << driver << "\n" << r.output;
        EXPECT_NE(r.output.find("no display found, running headless"), std::string::npos) << driver << "\n" << r.output;
    }
}

TEST(Window, OpensAtTheLargestGameShapeThatFitsAndShowsTheWholeGame) {
    TempDir d;
    VirtualScreen x(d);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    auto r = runGame({"--data-dir", d.str("data"), "--run-for", "1", "--log", d.str("log.txt"), "--screenshot",
                      "0.5:" + d.str("shot.png")},
                     {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = readAll(d.str("log.txt"));
    // 1080 pixels high with no panel or title bar on this screen: 607 wide for 9:16.
    EXPECT_NE(log.find("window 607x1080"), std::string::npos) << log;
    const engine::Image shot = engine::Image::load(d.str("shot.png"));
    EXPECT_EQ(shot.width, 720) << "a screenshot is of the game's screen, not of the window";
    EXPECT_EQ(shot.height, 1280);
}

namespace {

// What a command prints, run with the given display.
std::string commandOutput(const std::string& display, const std::string& command) {
    const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(line.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(Window, WearsTheGamesIconAndStandsStillWhileHidden) {
    TempDir d;
    VirtualScreen x(d);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    scenario::Run run;
    std::atomic<bool> finished{false};
    std::thread game([&] {
        run = runGame({"--data-dir", d.str("data"), "--run-for", "4", "--log", d.str("log.txt")},
                      {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11"});
        finished = true;
    });
    std::string window;
    for (int i = 0; i < 200 && window.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::istringstream ids(commandOutput(x.display(), "xdotool search --name 'Grab & Dash'"));
        ids >> window;
    }
    if (!window.empty()) {
        // The icon follows the window's making by a moment.
        bool icon = false;
        for (int i = 0; i < 100 && !icon; ++i) {
            icon = commandOutput(x.display(), "xprop -id " + window + " _NET_WM_ICON").find("Icon (64 x 64)") !=
                   std::string::npos;
            if (!icon) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(icon) << "the window wears the game's icon";
        // Hidden for a second, then shown and given the focus again (there is no window
        // manager on this screen to do it).
        const std::string pid = commandOutput(x.display(), "xdotool getwindowpid " + window);
        commandOutput(x.display(), "xdotool windowunmap " + window);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        commandOutput(x.display(), "xdotool windowmap " + window);
        for (int i = 0; i < 5 && !finished; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            commandOutput(x.display(), "xdotool windowfocus " + window);
        }
        // A game still standing still long after is stopped, so the test fails instead of hanging.
        for (int i = 0; i < 300 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!finished && std::atoi(pid.c_str()) > 0) kill(std::atoi(pid.c_str()), SIGTERM);
    }
    game.join();
    ASSERT_FALSE(window.empty()) << "no window named Grab & Dash\n" << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string log = readAll(d.str("log.txt"));
    const size_t paused = log.find("window hidden or unfocused: paused at ");
    ASSERT_NE(paused, std::string::npos) << log;
    const size_t back = log.find("window back after ", paused);
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_GE(std::stod(log.substr(back + std::strlen("window back after "))), 0.5) << "hidden for about a second";
}
