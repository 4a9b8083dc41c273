/*
 * Writes the log of a run to a file and shifts the logs of earlier runs up by one number. open()
 * does the shifting, copies in the lines logged so far and then registers a sink that appends each
 * later line. The destructor takes the sink out again.
 */
#include "app/RunLog.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace app {

namespace fs = std::filesystem;

fs::path RunLog::defaultFolder() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return fs::path(xdg) / "grabdash";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "state" / "grabdash";
    // With neither variable set the path is empty, which open() answers with false.
    return {};
}

bool RunLog::open(const fs::path& folder, const std::vector<std::string>& earlier) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    const fs::path current = folder / "grabdash.log";
    auto numbered = [&](int n) { return fs::path(current.string() + "." + std::to_string(n)); };
    fs::remove(numbered(kKeptRuns), ec);
    // Runs from the highest number down so that each rename lands on a name already free: .4 is
    // removed, .3 becomes .4, .2 becomes .3, .1 becomes .2, and the last run's log then becomes
    // .1.
    for (int n = kKeptRuns - 1; n >= 1; --n)
        if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
    if (fs::exists(current, ec)) fs::rename(current, numbered(1), ec);
    out_.open(current, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    // Written before the sink is added, so these lines stand ahead of anything logged from now on.
    for (const std::string& line : earlier) out_ << line << '\n';
    file_ = current;
    // Warnings and errors reach the disk at once; the rest when the buffer fills.
    sink_ = engine::Log::addSink([this](engine::LogLevel level, const std::string& line) {
        out_ << line << '\n';
        if (level >= engine::LogLevel::Warning) out_.flush();
    });
    return true;
}

RunLog::~RunLog() {
    // The sink writes through this object's stream and must not outlive it. Zero means open()
    // never got as far as adding one.
    if (sink_) engine::Log::removeSink(sink_);
}

}  // namespace app
