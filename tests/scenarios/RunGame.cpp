/*
 * Starts the game executable as a child process, gathers all it prints through one pipe and
 * reports how it ended. Both public run functions go through runAndSignal, which picks the
 * executable, builds the argument and environment arrays, calls start, then reads to end of file
 * before it waits for the child. Unprivileged runs take their path from playerCopy, a cache shared
 * by the whole process, which copies the game only when root runs the tests and nobody cannot
 * reach the original.
 */
#include "scenarios/RunGame.h"

#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

extern char** environ;

namespace scenario {

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string executable() {
    // A variable set to the empty string counts as unset.
    const char* other = std::getenv("GRABDASH_TEST_EXE");
    return other && *other ? other : GRABDASH_EXE;
}

// The content the game finds for itself (see Content::defaultRoot), unless the
// environment names one.
fs::path contentOf(const fs::path& exe) {
    std::error_code ec;
    // For /a/bin/grabdash this is /a/share/grabdash; scenes.json must be there for it to count as
    // an install.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "grabdash";
    if (fs::is_regular_file(installed / "scenes.json", ec)) return installed;
    return fs::path(GRABDASH_SOURCE_DIR) / "content";
}

// True when nobody may run `exe` and read its content.
bool nobodyReaches(const fs::path& exe, const fs::path& content) {
    // A process that has dropped root cannot take it back, so a forked child does it and answers
    // by exit status: 0 reachable, 1 not, 2 when the ids could not be changed.
    const pid_t pid = fork();
    if (pid == 0) {
        // Groups go first: after setuid the process may no longer change them.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        _exit(access(exe.c_str(), X_OK) == 0 && access((content / "scenes.json").c_str(), R_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait or a child killed by a signal all count as out of reach.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Only adds bits. The root is done separately because the iterator covers just what lies beneath
// it, and folders need the execute bits to be entered.
void letEveryoneRead(const fs::path& root) {
    std::error_code ec;
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(root, readable | enterable, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), it->is_directory() ? readable | enterable : readable, fs::perm_options::add, ec);
}

// What an unprivileged game runs: the executable itself when nobody reaches it, else a
// copy laid out as an install (bin/grabdash beside share/grabdash), removed at exit.
struct PlayerCopy {
    std::string exe;
    // The constructor fills either this or exe, so an empty exe tells the caller to report this
    // text.
    std::string whyNot;
    // Stays empty when the original runs in place, which tells the destructor there is nothing to
    // remove.
    fs::path root;

    explicit PlayerCopy(const fs::path& original) {
        const fs::path content = contentOf(original);
        // Without root the game runs as the tests' own user, so no copy is needed.
        if (geteuid() != 0 || nobodyReaches(original, content)) {
            exe = original.string();
            return;
        }
        std::error_code ec;
        static std::atomic<int> made{0};
        root = fs::temp_directory_path(ec) /
               ("grabdash-player-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        // A folder left by an earlier process with the same id would make copy_file fail on the
        // existing file.
        fs::remove_all(root, ec);
        fs::create_directories(root / "bin", ec);
        // Each step runs only if the one before left ec clear, so the message below gives the
        // first failure.
        if (!ec) fs::create_directories(root / "share", ec);
        if (!ec) fs::copy_file(original, root / "bin" / "grabdash", ec);
        if (!ec) fs::copy(content, root / "share" / "grabdash", fs::copy_options::recursive, ec);
        if (ec) {
            whyNot = "cannot copy the game where another user can reach it, " + root.string() + ": " + ec.message();
            return;
        }
        letEveryoneRead(root);
        // Checked again, since the temporary folder may itself lie below one that nobody may
        // enter.
        if (!nobodyReaches(root / "bin" / "grabdash", root / "share" / "grabdash")) {
            whyNot = "the user nobody can reach neither " + original.string() + " nor its copy in " + root.string();
            return;
        }
        exe = (root / "bin" / "grabdash").string();
    }
    ~PlayerCopy() {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }
};

// One per executable (GRABDASH_TEST_EXE may change between tests of one process).
const PlayerCopy& playerCopy() {
    static std::mutex guard;
    // Entries are not erased, so a returned reference stays valid until the statics are destroyed,
    // which also removes the copied folders.
    static std::map<std::string, std::unique_ptr<PlayerCopy>> copies;
    const std::string exe = executable();
    // Held while the copy is made, so that threads asking for the same executable share one copy.
    const std::lock_guard<std::mutex> lock(guard);
    auto& copy = copies[exe];
    if (!copy) copy = std::make_unique<PlayerCopy>(exe);
    return *copy;
}

// Headless and silent whatever the machine has, and a window's place kept in a folder
// of the test process's own, never the real home's; `extraEnv` replaces variables by name.
std::vector<std::string> environment(const std::vector<std::string>& extraEnv) {
    // Compares names up to and including the equals sign: DISPLAY=:1 replaces DISPLAY=:0 but
    // leaves DISPLAYS=2 alone.
    auto overridden = [&](const std::string& s) {
        for (const auto& x : extraEnv)
            if (s.rfind(x.substr(0, x.find('=') + 1), 0) == 0) return true;
        return false;
    };
    static const TempDir config;
    const std::string configHome = "XDG_CONFIG_HOME=" + config.str();
    std::vector<std::string> env;
    for (const std::string d : {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "DISPLAY=", "WAYLAND_DISPLAY=",
                                configHome.c_str()})
        if (!overridden(d)) env.push_back(d);
    // The five variables set above are left out here even when not overridden, so that no name
    // appears twice.
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0 || s.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
            s.rfind("ALSOFT_DRIVERS=", 0) == 0 || s.rfind("XDG_CONFIG_HOME=", 0) == 0 || overridden(s))
            continue;
        env.push_back(s);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return env;
}

// The result points into `strings`, which must outlive it unchanged; the closing null marks the
// end for exec.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts the game with its output on `out`; only async-signal-safe calls after fork.
pid_t start(const std::string& exe, std::vector<char*>& argv, std::vector<char*>& envp, int out, int unused,
            const Limits& limits) {
    if (!limits.unprivileged) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The pipe's own descriptors close on exec, but the duplicates made by dup2 do not, so the
        // game keeps only 1 and 2.
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, out, 2);
        posix_spawn_file_actions_addclose(&actions, unused);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }
    // posix_spawn has no step for changing user, hence the fork by hand; without root there is no
    // other user to become.
    const bool drop = geteuid() == 0;
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(out, 1);
    dup2(out, 2);
    close(unused);
    // A failed change of user ends the child with 126 and a failed execve with 127, which the
    // caller sees as ordinary exit codes.
    if (drop && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
}

}  // namespace

namespace {

// Starts the game, then (if asked) sends it `signal` once `ready` says so, and collects
// its output and end.
Run runAndSignal(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const Limits& limits,
                 int signal, const std::function<bool()>& ready) {
    Run run;
    const std::string exe = limits.unprivileged ? playerCopy().exe : executable();
    if (exe.empty()) {
        run.output = playerCopy().whyNot;
        return run;
    }
    int pipeFds[2];
    // Close-on-exec, so that a game started meanwhile from another thread holds no end.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    std::vector<std::string> argStrings = {exe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = environment(extraEnv);
    auto argv = pointers(argStrings);
    auto envp = pointers(envStrings);
    const pid_t pid = start(exe, argv, envp, pipeFds[1], pipeFds[0], limits);
    // Reading ends only once no write end is open, so the parent gives up its own first.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        run.output = "could not start " + exe;
        return run;
    }
    // Signal 0 means none, and `ready` is then not called, so runGame may pass an empty function.
    // After 3000 polls of 10 ms the signal goes out even if `ready` never came true.
    if (signal) {
        for (int i = 0; i < 3000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid, signal);
    }
    // Read before waitpid: a game with more output than the pipe holds would block on writing
    // while the parent waited for its exit.
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) run.output.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.endedBySignal = !WIFEXITED(status);
    // A game killed by signal 9 gives 128 + 9 = 137; endedBySignal tells it from one that exits
    // with 137 itself.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace

Run runGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const Limits& limits) {
    return runAndSignal(args, extraEnv, limits, 0, {});
}

Run runGameAndSignal(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int signal,
                     const std::function<bool()>& ready) {
    return runAndSignal(args, extraEnv, {}, signal, ready);
}

// The first call may make the copy itself; later unprivileged runs of the same executable reuse
// it.
std::string whyNoUnprivilegedRun() { return playerCopy().whyNot; }

engine::Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return engine::Json::parse(in);
}

std::vector<engine::Json> readJsonLines(const std::filesystem::path& file) {
    std::vector<engine::Json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(engine::Json::parse(line));
    return out;
}

}  // namespace scenario
