#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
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

// The game playing in a window of a virtual screen, on a thread of its own.
class GameInWindow {
public:
    GameInWindow(const TempDir& d, const std::string& display, const std::string& runFor) : display_(display) {
        thread_ = std::thread([this, &d, runFor] {
            run_ = runGame({"--data-dir", d.str("data"), "--run-for", runFor, "--log", d.str("log.txt")},
                           {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"});
            finished_ = true;
        });
        for (int i = 0; i < 1200 && window_.empty() && !finished_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::istringstream ids(commandOutput(display_, "xdotool search --name 'Grab & Dash'"));
            ids >> window_;
        }
    }
    ~GameInWindow() {
        if (thread_.joinable()) thread_.join();
    }
    // Its window's id, empty when none came up.
    const std::string& window() const { return window_; }
    bool finished() const { return finished_; }
    // Waits for its end; a game still running two minutes on is stopped, so the test
    // fails instead of hanging (a loaded machine is slow, not that slow).
    const scenario::Run& end() {
        const std::string pid = window_.empty() ? "" : commandOutput(display_, "xdotool getwindowpid " + window_);
        for (int i = 0; i < 2400 && !finished_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!finished_ && std::atoi(pid.c_str()) > 0) kill(std::atoi(pid.c_str()), SIGTERM);
        thread_.join();
        return run_;
    }

private:
    std::string display_;
    std::string window_;
    std::atomic<bool> finished_{false};
    scenario::Run run_;
    std::thread thread_;
};

}  // namespace

// Polls `done` every 50 ms until it holds or `seconds` pass (a loaded machine may be
// slow, never wrong, so the limit only keeps a broken game from hanging the test).
template <class Done>
bool within(double seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(Window, WearsTheGamesIconAndStandsStillWhileHidden) {
    TempDir d;
    VirtualScreen x(d);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    GameInWindow game(d, x.display(), "2");
    const std::string& window = game.window();
    const std::string logFile = d.str("log.txt");
    const std::string pausedLine = "window hidden or unfocused: paused at ", backLine = "window back after ";
    size_t pausedAt = std::string::npos;
    if (!window.empty()) {
        // The icon follows the window's making by a moment.
        const bool icon = within(30, [&] {
            return commandOutput(x.display(), "xprop -id " + window + " _NET_WM_ICON").find("Icon (64 x 64)") !=
                   std::string::npos;
        });
        EXPECT_TRUE(icon) << "the window wears the game's icon";
        // Hidden until the game says it has stopped, and a second more: the game cannot
        // have come back by itself meanwhile. Then shown and given the focus again until
        // it says it is back (there is no window manager on this screen to do it).
        const size_t before = readAll(logFile).size();
        commandOutput(x.display(), "xdotool windowunmap " + window);
        within(60, [&] {
            pausedAt = readAll(logFile).find(pausedLine, before);
            return pausedAt != std::string::npos || game.finished();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        commandOutput(x.display(), "xdotool windowmap " + window);
        within(60, [&] {
            commandOutput(x.display(), "xdotool windowfocus " + window);
            return readAll(logFile).find(backLine, before) != std::string::npos || game.finished();
        });
    }
    const scenario::Run& run = game.end();
    ASSERT_FALSE(window.empty()) << "no window named Grab & Dash\n" << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string log = readAll(logFile);
    ASSERT_NE(pausedAt, std::string::npos) << "the game went on while its window was hidden\n" << log;
    const size_t back = log.find(backLine, pausedAt);
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_GE(std::stod(log.substr(back + backLine.size())), 1.0) << "it stood still for as long as it was hidden";
}

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window manager on a virtual screen, for as long as it lives.
class WindowManager {
public:
    explicit WindowManager(const std::string& display) {
        const std::string env = "DISPLAY=" + display;
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) envp.push_back(*e);
        envp.push_back(const_cast<char*>(env.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"openbox", nullptr};
        if (posix_spawnp(&pid_, "openbox", &actions, nullptr, const_cast<char**>(argv), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~WindowManager() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // Running once it has named its check window on the root.
    bool waitRunning(const std::string& display) const {
        for (int i = 0; pid_ && i < 100; ++i) {
            if (commandOutput(display, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    pid_t pid_ = 0;
};

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What the screen shows of a window: its size, and the share of it that is not black.
struct Seen {
    int width = 0, height = 0;
    double lit = 0;
};

int ignoreXError(::Display*, XErrorEvent*) { return 0; }

// A window already gone is seen as nothing.
Seen look(const std::string& display, unsigned long window) {
    Seen seen;
    XSetErrorHandler(ignoreXError);
    ::Display* d = XOpenDisplay(display.c_str());
    if (!d) return seen;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, window, &a)) {
        seen.width = a.width;
        seen.height = a.height;
        int x = 0, y = 0;
        ::Window child;
        XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        // Read from the root: what is on the screen, not what the window thinks it holds
        // (a title bar can push the window's foot off the screen).
        const int w = std::min(a.width, DisplayWidth(d, DefaultScreen(d)) - x);
        const int h = std::min(a.height, DisplayHeight(d, DefaultScreen(d)) - y);
        XImage* img = w > 0 && h > 0 && x >= 0 && y >= 0
                          ? XGetImage(d, DefaultRootWindow(d), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap)
                          : nullptr;
        if (img) {
            int lit = 0, all = 0;
            for (int py = 0; py < h; py += 8)
                for (int px = 0; px < w; px += 8, ++all) {
                    const unsigned long p = XGetPixel(img, px, py);
                    if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) > 30) ++lit;
                }
            seen.lit = all ? double(lit) / all : 0;
            XDestroyImage(img);
        }
    }
    XCloseDisplay(d);
    return seen;
}

}  // namespace

TEST(Window, FullscreenAndBackKeepThePictureWithAndWithoutAWindowManager) {
    struct Case {
        const char* name;
        bool windowManager;
    };
    const Case cases[] = {{"a bare X server", false}, {"openbox", true}};
    for (const Case& c : cases) {
        if (c.windowManager && !onPath("openbox")) {
            std::cout << "skipped under a window manager: openbox is not installed (scripts/install-deps)\n";
            continue;
        }
        TempDir d;
        VirtualScreen x(d);
        ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
        std::optional<WindowManager> wm;
        if (c.windowManager) {
            wm.emplace(x.display());
            ASSERT_TRUE(wm->waitRunning(x.display())) << "openbox did not start";
        }
        GameInWindow game(d, x.display(), "6");
        const std::string& window = game.window();
        const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
        // Waits until the window is as wide as asked and shows the game.
        auto waitFor = [&](int width) {
            Seen seen;
            for (int i = 0; i < 60 && !game.finished(); ++i) {
                seen = look(x.display(), id);
                if (seen.width == width && seen.lit > 0.1) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return seen;
        };
        Seen windowed, full, back;
        if (id) {
            windowed = waitFor(607);
            commandOutput(x.display(), "xdotool key --window " + window + " F11");
            full = waitFor(1920);
            commandOutput(x.display(), "xdotool key --window " + window + " F11");
            back = waitFor(607);
        }
        const scenario::Run& run = game.end();
        ASSERT_NE(id, 0u) << c.name << ": no window named Grab & Dash\n" << run.output;
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        EXPECT_GT(windowed.lit, 0.1) << c.name << ": the game shows in its window";
        EXPECT_EQ(full.width, 1920) << c.name << ": fullscreen covers the screen";
        EXPECT_EQ(full.height, 1080) << c.name;
        EXPECT_GT(full.lit, 0.1) << c.name << ": fullscreen keeps the picture";
        EXPECT_EQ(back.width, 607) << c.name << ": a second F11 gives the window back";
        EXPECT_GT(back.lit, 0.1) << c.name << ": and its picture";
    }
}
