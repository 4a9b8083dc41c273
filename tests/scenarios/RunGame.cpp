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
#include <fstream>
#include <random>
#include <thread>

extern char** environ;

namespace scenario {

namespace {

std::string executable() {
    const char* other = std::getenv("GRABDASH_TEST_EXE");
    return other && *other ? other : GRABDASH_EXE;
}

// Headless and silent whatever the machine has; `extraEnv` replaces variables by name.
std::vector<std::string> environment(const std::vector<std::string>& extraEnv) {
    auto overridden = [&](const std::string& s) {
        for (const auto& x : extraEnv)
            if (s.rfind(x.substr(0, x.find('=') + 1), 0) == 0) return true;
        return false;
    };
    std::vector<std::string> env;
    for (const char* d : {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "DISPLAY=", "WAYLAND_DISPLAY="})
        if (!overridden(d)) env.push_back(d);
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0 || s.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
            s.rfind("ALSOFT_DRIVERS=", 0) == 0 || overridden(s))
            continue;
        env.push_back(s);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return env;
}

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
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, out, 2);
        posix_spawn_file_actions_addclose(&actions, unused);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }
    const bool drop = geteuid() == 0;
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(out, 1);
    dup2(out, 2);
    close(unused);
    if (drop && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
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
    const std::string exe = executable();
    int pipeFds[2];
    // Close-on-exec, so that a game started meanwhile from another thread holds no end.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    std::vector<std::string> argStrings = {exe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = environment(extraEnv);
    auto argv = pointers(argStrings);
    auto envp = pointers(envStrings);
    const pid_t pid = start(exe, argv, envp, pipeFds[1], pipeFds[0], limits);
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        run.output = "could not start " + exe;
        return run;
    }
    if (signal) {
        for (int i = 0; i < 3000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid, signal);
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) run.output.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.endedBySignal = !WIFEXITED(status);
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

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("grabdash-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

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
