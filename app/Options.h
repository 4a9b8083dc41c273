#pragma once
// The command line of grabdash.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Screenshot {
    double time = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    std::string dataDir;
    unsigned long long seed = 1;
    std::string scene;
    std::string inputFile;
    bool autoplay = false;
    std::optional<double> runFor;
    std::string untilScene;
    std::vector<Screenshot> screenshots;
    std::string audioOut;
    std::string eventsFile;
    std::string logFile;
    std::string stateFile;
    int width = 720;
    int height = 1280;
    std::string contentDir;
    std::string settingsFile;
    bool verbose = false;
    bool listBindings = false;
    bool listSchedule = false;
};

// Parses the command line. On --help prints and returns exit status 0 in `exitCode`;
// on a bad option prints the reason and sets exit status 2.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
