/*
 * Turns the command line into Options, or into an exit code when there is nothing to run. CLI11
 * fills plain fields directly, while values that need closer checks go through optional strings
 * and the helpers above parseOptions(). A helper refuses by throwing the parser's own kind of
 * error, so a single handler prints the line and sets the status. Output paths are only probed
 * here and not created, so a refused command leaves no files behind.
 */
#include "app/Options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>

#include "app/OneLine.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// ValidationError is one of CLI11's parse errors, so the handler in parseOptions() catches it like
// a fault found by the parser.
[[noreturn]] void refuse(const std::string& option, const std::string& why) { throw CLI::ValidationError(option, why); }

// Plain decimal seconds: no sign, no hexadecimal, no nan or inf, less than 10^9, with
// as many decimals as given (a time printed by a program may carry 17 digits).
double seconds(const std::string& option, const std::string& text, const std::string& shown) {
    // The full match bounds the size and form, so stod below can neither fail nor stop halfway.
    // The text "shown" may be longer than the number: for a screenshot it is the whole T:FILE
    // argument.
    static const std::regex form(R"([0-9]{1,9}(\.[0-9]{1,40})?)");
    if (!std::regex_match(text, form))
        refuse(option, "expected a number of seconds like 2 or 2.5, got \"" + shown + "\"");
    return std::stod(text);
}

unsigned long long seed(const std::string& text) {
    unsigned long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Each test catches something different: a leading sign or space, a number over 64 bits, and
    // trailing text as in 12abc, where parsing stops before the end.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || ec != std::errc() || p != end)
        refuse("--seed", "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"");
    return v;
}

void notEmpty(const std::string& option, const std::string& value, const char* what) {
    if (value.empty()) refuse(option, std::string("expected ") + what + ", got an empty value");
}

// An output is refused before anything runs unless its folder exists and takes it.
void outputFile(const std::string& option, const std::string& path) {
    notEmpty(option, path, "a file name");
    std::error_code ec;
    const fs::path file(path);
    const fs::file_status status = fs::status(file, ec);
    // A missing file is fine, since it will be made. A path that runs through a plain file is left
    // to the folder check below, which gives the clearer reason.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        refuse(option, "\"" + path + "\" cannot be written (" + ec.message() + ")");
    if (fs::is_directory(status)) refuse(option, "\"" + path + "\" is a folder, not a file");
    // A bare name such as out.wav has an empty parent, which stands for the current folder.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) refuse(option, "the folder \"" + folder.string() + "\" does not exist");
    const bool exists = fs::exists(status);
    // Making a new file needs a writable folder, but overwriting an existing one needs only the
    // file itself to be writable.
    if (::access(folder.c_str(), W_OK) != 0 && !(exists && ::access(file.c_str(), W_OK) == 0))
        refuse(option, "\"" + path + "\" cannot be written (" + std::strerror(errno) + ")");
    // A writable folder does not help when the file already there is read-only.
    if (exists && ::access(file.c_str(), W_OK) != 0)
        refuse(option, "\"" + path + "\" cannot be written (" + std::strerror(errno) + ")");
}

void dataFolder(const std::string& path) {
    notEmpty("--data-dir", path, "a folder");
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A folder that does not exist yet is accepted, because the store makes it later.
    if (ec && ec != std::errc::no_such_file_or_directory)
        refuse("--data-dir", "\"" + path + "\" cannot be used (" + ec.message() + ")");
    if (fs::exists(status) && !fs::is_directory(status)) refuse("--data-dir", "\"" + path + "\" is not a folder");
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Grab & Dash: steal with a rope-shooting hand, run on green, freeze on red."};
    // One line that names the option, nothing else.
    cli.failure_message([](const CLI::App*, const CLI::Error& e) { return "grabdash: " + oneLine(e.what()) + "\n"; });
    cli.set_version_flag("--version", "grabdash " GRABDASH_VERSION);
    cli.add_flag("--headless", o.headless, "No window; fixed frame step; as fast as possible");
    // Optional strings tell an option left out from one given an empty value. In Options empty
    // text means not given, so without this an empty --data-dir would quietly fall back to the
    // default folder.
    std::optional<std::string> dataDir, scene, untilScene, seedText, runFor;
    cli.add_option("--data-dir", dataDir, "Folder of the settings store and the events log");
    cli.add_option("--seed", seedText, "Seed of the random generator");
    cli.add_option("--scene", scene, "Start in this scene instead of the first one");
    cli.add_option("--input", o.inputFile, "Scripted touches, JSON lines")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay, "The demo bot plays");
    cli.add_option("--run-for", runFor, "Stop after this many seconds of game time");
    cli.add_option("--until-scene", untilScene, "Stop when this scene has started");
    std::vector<std::string> shots;
    cli.add_option("--screenshot", shots, "T:FILE, a PNG of the frame at game time T (repeatable)");
    std::optional<std::string> audioOut, eventsFile, logFile, stateFile;
    cli.add_option("--audio-out", audioOut, "Write what the game plays to a WAV file");
    cli.add_option("--events", eventsFile, "JSON lines of every analytics, attribution and ad event");
    cli.add_option("--log", logFile, "The debug log, one line per message");
    cli.add_option("--state", stateFile, "JSON of the game's state at exit");
    std::optional<std::string> size;
    cli.add_option("--size", size, "Logical screen size WxH (default 720x1280)");
    cli.add_option("--content", o.contentDir, "Content folder (default: the game's own)")->check(CLI::ExistingDirectory);
    cli.add_option("--settings", o.settingsFile, "Deployment settings file")->check(CLI::ExistingFile);
    cli.add_flag("-v,--verbose", o.verbose, "Debug log on stderr");
    cli.add_flag("--list-bindings", o.listBindings, "List which scene controls call which component operations, and exit");
    cli.add_flag("--list-schedule", o.listSchedule,
                 "List the systems and, per scene (or the --scene one), the components each frame hook runs, in order, and exit");
    // The checks after parse() share its try block, so their refusals are printed in the same
    // one-line form.
    try {
        cli.parse(argc, argv);
        if (dataDir) {
            dataFolder(*dataDir);
            o.dataDir = *dataDir;
        }
        if (seedText) o.seed = seed(*seedText);
        if (scene) notEmpty("--scene", *scene, "a scene name");
        if (untilScene) notEmpty("--until-scene", *untilScene, "a scene name");
        o.scene = scene.value_or("");
        o.untilScene = untilScene.value_or("");
        // Must come before the screenshots, which are compared with the end of the run.
        if (runFor) o.runFor = seconds("--run-for", *runFor, *runFor);
        // The tuples hold pointers, so the loop's copies still write into o. A field is filled
        // only once its path has passed outputFile().
        for (auto [option, value, field] : {std::tuple{"--audio-out", &audioOut, &o.audioOut},
                                            std::tuple{"--events", &eventsFile, &o.eventsFile},
                                            std::tuple{"--log", &logFile, &o.logFile},
                                            std::tuple{"--state", &stateFile, &o.stateFile}}) {
            if (!*value) continue;
            outputFile(option, **value);
            *field = **value;
        }
        for (const auto& s : shots) {
            // Splits at the first colon, so the file name may hold more of them: 2.5:a:b.png gives
            // time 2.5 and file a:b.png. An empty time or an empty name is refused.
            const auto colon = s.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == s.size())
                refuse("--screenshot", "expected T:FILE, got \"" + s + "\"");
            Screenshot shot;
            shot.time = seconds("--screenshot", s.substr(0, colon), s);
            shot.file = s.substr(colon + 1);
            outputFile("--screenshot", shot.file);
            // A shot at exactly the --run-for time is accepted; only a later one is refused.
            if (o.runFor && shot.time > *o.runFor)
                refuse("--screenshot", "\"" + s + "\" comes after the run ends (--run-for " + *runFor + ")");
            o.screenshots.push_back(shot);
        }
        if (size) {
            // At most five digits a side keeps stoi from overflowing; the range test then narrows
            // it, so 99999x720 matches the form but is refused below.
            static const std::regex form(R"((\d{2,5})x(\d{2,5}))");
            std::smatch m;
            if (!std::regex_match(*size, m, form)) refuse("--size", "expected WxH, got \"" + *size + "\"");
            o.width = std::stoi(m[1]);
            o.height = std::stoi(m[2]);
            if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
                refuse("--size", "each side from 64 to 8192 pixels");
        }
    } catch (const CLI::ParseError& e) {
        // Prints the help, the version or the error line. Help and version also arrive as parse
        // errors, with code 0; every other code of the library becomes 2.
        const int rc = cli.exit(e);
        exitCode = rc == 0 ? 0 : 2;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

}  // namespace app
