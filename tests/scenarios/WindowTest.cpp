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

#include "app/WindowPlaceFile.h"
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
                     {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "XDG_CONFIG_HOME=" + d.str("config")});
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
    // The window's place is kept in d's "config" folder.
    GameInWindow(const TempDir& d, const std::string& display, const std::string& runFor) : display_(display) {
        thread_ = std::thread([this, &d, runFor] {
            run_ = runGame({"--data-dir", d.str("data"), "--run-for", runFor, "--log", d.str("log.txt")},
                           {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "XDG_CONFIG_HOME=" + d.str("config")});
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
    // Ends it now, as the desktop's session would (SIGTERM: the run ends at the end of
    // its frame, its outputs written), and waits for its end.
    const scenario::Run& stop() {
        const std::string pid = window_.empty() ? "" : commandOutput(display_, "xdotool getwindowpid " + window_);
        if (!finished_ && std::atoi(pid.c_str()) > 0) kill(std::atoi(pid.c_str()), SIGTERM);
        return end();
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
        if (!pid_ || exited_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // Running once it has named its check window on the root. A loaded machine (CI builds
    // beside the tests) can keep openbox from getting there for many seconds, so the wait is
    // long, and ends at once if openbox has given up.
    bool waitRunning(const std::string& display) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(45);
        while (pid_ && !exited_ && std::chrono::steady_clock::now() < giveUp) {
            if (commandOutput(display, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
                return true;
            exited_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    pid_t pid_ = 0;
    bool exited_ = false;
};

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A case under a window manager is skipped (and says so) where openbox is missing.
bool skippedWithoutOpenbox(bool windowManager) {
    if (!windowManager || onPath("openbox")) return false;
    std::cout << "skipped under a window manager: openbox is not installed (scripts/install-deps)\n";
    return true;
}

// A virtual screen of its own, with openbox on it when asked.
struct Desktop {
    explicit Desktop(bool windowManager) : screen(dir) {
        if (windowManager && !screen.display().empty()) {
            wm.emplace(screen.display());
            managed = wm->waitRunning(screen.display());
        }
        windowManagerAsked = windowManager;
    }
    // Empty once it stands as asked.
    std::string trouble() const {
        if (screen.display().empty()) return "Xvfb did not start";
        return windowManagerAsked && !managed ? "openbox did not start" : "";
    }
    TempDir dir;
    VirtualScreen screen;
    std::optional<WindowManager> wm;
    bool windowManagerAsked = false, managed = false;
};

struct DesktopCase {
    const char* name;
    bool windowManager;
    int windowedWidth;  // of the first window: 9:16 within 1080 pixels, less openbox's frame
};

// Runs `body(desktopCase, dir, screen)` on a bare X server and under openbox.
template <class Body>
void onEachDesktop(Body body) {
    const DesktopCase cases[] = {{"a bare X server", false, 607}, {"openbox", true, 593}};
    for (const DesktopCase& c : cases) {
        if (skippedWithoutOpenbox(c.windowManager)) continue;
        const Desktop desktop(c.windowManager);
        EXPECT_EQ(desktop.trouble(), "") << c.name;
        if (desktop.trouble().empty()) body(c, desktop.dir, desktop.screen);
    }
}

// What the screen shows of a window: its inside (x, y from the screen's corner), the
// frame a window manager put round it, and the share of it that is not black.
struct Seen {
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    double lit = 0;
    int frameTop() const { return y - top; }
    int frameBottom() const { return y + height + bottom; }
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
        seen.shown = a.map_state == IsViewable;
        seen.width = a.width;
        seen.height = a.height;
        int x = 0, y = 0;
        ::Window child;
        XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        seen.x = x;
        seen.y = y;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* frame = nullptr;
        if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, AnyPropertyType,
                               &type, &format, &count, &after, &frame) == Success &&
            format == 32 && count == 4) {
            const auto* v = reinterpret_cast<const long*>(frame);
            seen.left = int(v[0]), seen.right = int(v[1]), seen.top = int(v[2]), seen.bottom = int(v[3]);
        }
        if (frame) XFree(frame);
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
    onEachDesktop([](const DesktopCase& c, const TempDir& d, const VirtualScreen& x) {
        GameInWindow game(d, x.display(), "60");
        const std::string& window = game.window();
        const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
        // Waits until the window is as wide as asked and shows the game.
        auto waitFor = [&](int width) {
            Seen seen;
            within(60, [&] {
                seen = look(x.display(), id);
                return (seen.width == width && seen.lit > 0.1) || game.finished();
            });
            return seen;
        };
        Seen windowed, full, back;
        if (id) {
            windowed = waitFor(c.windowedWidth);
            commandOutput(x.display(), "xdotool key --window " + window + " F11");
            full = waitFor(1920);
            commandOutput(x.display(), "xdotool key --window " + window + " F11");
            back = waitFor(c.windowedWidth);
        }
        const scenario::Run& run = game.stop();
        ASSERT_NE(id, 0u) << c.name << ": no window named Grab & Dash\n" << run.output;
        EXPECT_EQ(run.exitCode, 143) << c.name << ": stopped, not failed\n" << run.output;
        EXPECT_GT(windowed.lit, 0.1) << c.name << ": the game shows in its window";
        EXPECT_EQ(full.width, 1920) << c.name << ": fullscreen covers the screen";
        EXPECT_EQ(full.height, 1080) << c.name;
        EXPECT_GT(full.lit, 0.1) << c.name << ": fullscreen keeps the picture";
        EXPECT_EQ(back.width, c.windowedWidth) << c.name << ": a second F11 gives the window back";
        EXPECT_GT(back.lit, 0.1) << c.name << ": and its picture";
    });
}

namespace {

std::string describe(const Seen& p) {
    return std::to_string(p.width) + "x" + std::to_string(p.height) + " at " + std::to_string(p.x) + "," +
           std::to_string(p.y) + ", frame " + std::to_string(p.left) + " " + std::to_string(p.right) + " " +
           std::to_string(p.top) + " " + std::to_string(p.bottom) + (p.shown ? "" : ", not shown");
}

}  // namespace

TEST(Window, TheFirstWindowFitsTheWorkAreaUnderAWindowManager) {
    if (!onPath("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/install-deps)";
    TempDir d;
    VirtualScreen x(d);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    WindowManager wm(x.display());
    ASSERT_TRUE(wm.waitRunning(x.display())) << "openbox did not start";
    GameInWindow game(d, x.display(), "60");
    const unsigned long id = std::strtoul(game.window().c_str(), nullptr, 10);
    Seen p;
    // Framed and shown (the work area is the whole 1920x1080 screen: no panels here).
    within(60, [&] {
        p = look(x.display(), id);
        return (p.shown && p.top > 0) || game.finished();
    });
    const scenario::Run& run = game.stop();
    ASSERT_NE(id, 0u) << "no window named Grab & Dash\n" << run.output;
    EXPECT_GT(p.top, 0) << "openbox frames it: " << describe(p);
    EXPECT_GE(p.frameTop(), 0) << describe(p);
    EXPECT_LE(p.frameBottom(), 1080) << "the frame's foot is on the screen: " << describe(p);
    EXPECT_GE(p.height + p.top + p.bottom, 1079) << "and as tall as the work area allows: " << describe(p);
    EXPECT_NEAR(double(p.width) / p.height, 9.0 / 16.0, 0.005) << describe(p);
}

TEST(Window, KeepsItsSizePlaceAndFullscreenForTheNextRun) {
    onEachDesktop([](const DesktopCase& c, const TempDir& d, const VirtualScreen& x) {
        const std::string placeFile = d.str("config/grabdash/window.ini");
        auto readPlace = [&] {
            std::string error;
            return app::WindowPlaceFile::parse(readAll(placeFile), error);
        };

        // First run: the player moves and resizes the window, then goes fullscreen.
        Seen moved;
        {
            GameInWindow game(d, x.display(), "60");
            const std::string& window = game.window();
            const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
            within(60, [&] { return look(x.display(), id).shown || game.finished(); });
            commandOutput(x.display(), "xdotool windowsize " + window + " 400 700 windowmove " + window + " 100 50");
            within(60, [&] {
                moved = look(x.display(), id);
                return (moved.width == 400 && moved.height == 700 && moved.frameTop() == 50) || game.finished();
            });
            commandOutput(x.display(), "xdotool key --window " + window + " F11");
            within(60, [&] { return look(x.display(), id).width == 1920 || game.finished(); });
            const scenario::Run& run = game.stop();
            ASSERT_NE(id, 0u) << c.name << ": no window\n" << run.output;
            EXPECT_EQ(run.exitCode, 143) << c.name << "\n" << run.output;
        }
        EXPECT_EQ(describe(moved), describe(Seen{true, 100 + moved.left, 50 + moved.top, 400, 700, moved.left,
                                                   moved.right, moved.top, moved.bottom}))
            << c.name << ": xdotool moved it";
        const auto kept = readPlace();
        ASSERT_TRUE(kept) << c.name << "\n" << readAll(placeFile);
        EXPECT_EQ(*kept, (engine::WindowPlace{100, 50, 400, 700, true})) << c.name << "\n" << readAll(placeFile);

        // Second run: fullscreen at once; F11 gives the window back where it was.
        Seen full, back;
        {
            GameInWindow game(d, x.display(), "60");
            const std::string& window = game.window();
            const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
            within(60, [&] {
                full = look(x.display(), id);
                return (full.shown && full.width == 1920) || game.finished();
            });
            commandOutput(x.display(), "xdotool key --window " + window + " F11");
            within(60, [&] {
                back = look(x.display(), id);
                return (back.width == 400 && back.frameTop() == 50) || game.finished();
            });
            game.stop();
        }
        EXPECT_EQ(full.width, 1920) << c.name << ": " << describe(full);
        EXPECT_EQ(full.height, 1080) << c.name << ": " << describe(full);
        EXPECT_EQ(describe(back), describe(moved)) << c.name << ": back where it was";
        const auto again = readPlace();
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(*again, (engine::WindowPlace{100, 50, 400, 700, false})) << c.name;
    });
}

TEST(Window, APlaceOnNoScreenOrADamagedFileGivesTheFirstRunPlace) {
    struct Case {
        const char* what;
        const char* file;
        const char* says;  // in the log
    };
    const Case cases[] = {
        {"a screen that is gone", "x=2500\ny=100\nwidth=400\nheight=700\nfullscreen=1\n",
         "the window's last place is on no screen now"},
        {"a damaged file", "x=100\ny=1\x01\x02", "line 2: y \"1\\x01\\x02\" is not a whole number"},
    };
    for (const Case& c : cases) {
        TempDir d;
        VirtualScreen x(d);
        ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
        std::filesystem::create_directories(d.path() / "config" / "grabdash");
        const std::string placeFile = d.str("config/grabdash/window.ini");
        std::ofstream(placeFile, std::ios::binary) << c.file;
        auto r = runGame({"--data-dir", d.str("data"), "--run-for", "1", "--log", d.str("log.txt")},
                         {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "XDG_CONFIG_HOME=" + d.str("config")});
        ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.output;
        const std::string log = readAll(d.str("log.txt"));
        EXPECT_NE(log.find(c.says), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("window 607x1080, "), std::string::npos) << c.what << ": fitted as on a first run\n" << log;
        std::string error;
        const auto written = app::WindowPlaceFile::parse(readAll(placeFile), error);
        ASSERT_TRUE(written) << c.what << ": the run wrote a sound place: " << error;
        EXPECT_EQ(written->width, 607) << c.what;
        EXPECT_FALSE(written->fullscreen) << c.what;
    }
}

TEST(Window, AHeadlessRunNeitherReadsNorWritesTheWindowsPlace) {
    TempDir d;
    const std::string placeFile = d.str("config/grabdash/window.ini");
    auto r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "0.5"}, {"XDG_CONFIG_HOME=" + d.str("config")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(d.path() / "config")) << "a headless run wrote a window's place";

    std::filesystem::create_directories(d.path() / "config" / "grabdash");
    std::ofstream(placeFile, std::ios::binary) << "damaged";
    r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "0.5"}, {"XDG_CONFIG_HOME=" + d.str("config")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("window place"), std::string::npos) << "a headless run read it\n" << r.output;
    EXPECT_EQ(readAll(placeFile), "damaged");
}
