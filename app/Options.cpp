#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

namespace app {

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Grab & Dash: steal with a rope-shooting hand, run on green, freeze on red."};
    cli.set_version_flag("--version", "grabdash " GRABDASH_VERSION);
    cli.add_flag("--headless", o.headless, "No window; fixed frame step; as fast as possible");
    cli.add_option("--data-dir", o.dataDir, "Folder of the settings store and the events log");
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    cli.add_option("--input", o.inputFile, "Scripted touches, JSON lines")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay, "The demo bot plays");
    cli.add_option("--run-for", o.runFor, "Stop after this many seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--until-scene", o.untilScene, "Stop when this scene has started");
    std::vector<std::string> shots;
    cli.add_option("--screenshot", shots, "T:FILE, a PNG of the frame at game time T (repeatable)");
    cli.add_option("--audio-out", o.audioOut, "Write what the game plays to a WAV file");
    cli.add_option("--events", o.eventsFile, "JSON lines of every analytics, attribution and ad event");
    cli.add_option("--log", o.logFile, "The debug log, one line per message");
    cli.add_option("--state", o.stateFile, "JSON of the game's state at exit");
    std::string size;
    cli.add_option("--size", size, "Logical screen size WxH (default 720x1280)");
    cli.add_option("--content", o.contentDir, "Content folder (default: the game's own)")->check(CLI::ExistingDirectory);
    cli.add_option("--settings", o.settingsFile, "Deployment settings file")->check(CLI::ExistingFile);
    cli.add_flag("-v,--verbose", o.verbose, "Debug log on stderr");
    cli.add_flag("--list-bindings", o.listBindings, "List which scene controls call which component operations, and exit");
    try {
        cli.parse(argc, argv);
        for (const auto& s : shots) {
            const auto colon = s.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == s.size())
                throw CLI::ValidationError("--screenshot", "expected T:FILE, got \"" + s + "\"");
            Screenshot shot;
            try {
                size_t used = 0;
                shot.time = std::stod(s.substr(0, colon), &used);
                if (used != colon || shot.time < 0) throw std::invalid_argument("time");
            } catch (const std::exception&) {
                throw CLI::ValidationError("--screenshot", "the time in \"" + s + "\" is not a number of seconds");
            }
            shot.file = s.substr(colon + 1);
            o.screenshots.push_back(shot);
        }
        if (!size.empty()) {
            static const std::regex form(R"((\d{2,5})x(\d{2,5}))");
            std::smatch m;
            if (!std::regex_match(size, m, form)) throw CLI::ValidationError("--size", "expected WxH, got \"" + size + "\"");
            o.width = std::stoi(m[1]);
            o.height = std::stoi(m[2]);
            if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
                throw CLI::ValidationError("--size", "each side from 64 to 8192 pixels");
        }
    } catch (const CLI::ParseError& e) {
        const int rc = cli.exit(e);
        exitCode = rc == 0 ? 0 : 2;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

}  // namespace app
