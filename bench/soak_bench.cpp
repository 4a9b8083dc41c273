// Memory over a long session: the headless demo plays 1 hour and 8 hours of game time,
// each in a child process of its own, and reports the child's peak resident memory.
// The two peaks must stay within a few MB of each other: nothing may pile up per frame,
// per event or per level played. Takes some minutes (8 hours are about 1.7 million
// frames); run it alone:  build/release/soak_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/GameApp.h"
#include "app/Options.h"

namespace {

namespace fs = std::filesystem;

// Peak resident memory in MB of one demo run of `seconds` of game time; negative when
// the run failed.
double demoPeakMB(double seconds, const fs::path& scratch) {
    fs::create_directories(scratch / "data");
    fs::create_directories(scratch / "state");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The run's own log goes to the scratch folder, not to the user's.
        setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(1);
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 1;
        o.runFor = seconds;
        o.dataDir = (scratch / "data").string();
        _exit(app::runGame(o));
    }
    if (pid < 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
}

void BM_DemoPeakMemory(benchmark::State& state) {
    const double hours = double(state.range(0));
    const fs::path scratch = fs::temp_directory_path() / ("grabdash-soak-" + std::to_string(getpid()));
    double peak = 0;
    for (auto _ : state) {
        fs::remove_all(scratch);
        peak = demoPeakMB(hours * 3600, scratch);
    }
    fs::remove_all(scratch);
    if (peak < 0) {
        state.SkipWithError("the demo run failed");
        return;
    }
    state.counters["peak_MB"] = peak;
    state.counters["game_hours"] = hours;
}

}  // namespace

BENCHMARK(BM_DemoPeakMemory)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
