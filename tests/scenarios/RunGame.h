#pragma once
// Runs the real grabdash executable headless for scenario tests.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace scenario {

struct Run {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
    bool endedBySignal = false;  // killed, not exited (exitCode is then 128 + the signal)
};

// What the game may do, beyond what the test machine allows.
struct Limits {
    // When the tests run as root, the game runs as nobody, so that file permissions
    // bind it as they bind a player.
    bool unprivileged = false;
};

// Runs grabdash with the given arguments (no shell; each argument is passed as is);
// `extraEnv` entries ("NAME=value") replace the variables of the same name.
// GRABDASH_TEST_EXE in the environment runs another build instead.
Run runGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
            const Limits& limits = {});

// Empty when the game can run unprivileged; otherwise why it cannot, for a test to skip
// with. A checkout in a folder only its owner may enter (mode 700, as mktemp -d makes)
// keeps the executable and its content out of nobody's reach: the game then runs from
// copies in a temporary folder that anyone may read, made once per test process.
std::string whyNoUnprivilegedRun();

// Like runGame, but sends the game `signal` as soon as `ready` says so (polled every 10 ms,
// for at most 30 s), then waits for its end.
Run runGameAndSignal(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int signal,
                     const std::function<bool()>& ready);

using testsupport::TempDir;

engine::Json readJson(const std::filesystem::path& file);
std::vector<engine::Json> readJsonLines(const std::filesystem::path& file);

}  // namespace scenario
