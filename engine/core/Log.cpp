/*
 * Sends each log message to stderr, to an optional file and to the registered sinks. All of them
 * share one state object behind one mutex, so lines from several threads stay whole and reach
 * every output in the same order. The level threshold filters stderr only. LogCapture is a sink
 * tied to an object's lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    LogLevel stderrLevel = LogLevel::Warning;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::unique_ptr<std::ofstream> file;
    bool fileFailed = false;
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    const std::string line(message);
    if (level >= s.stderrLevel) std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    if (s.file && !s.fileFailed) {
        *s.file << line << '\n';
        // Flushing makes a failed write show in the stream state at once; after that the file gets
        // nothing more until openFile puts a new one in place.
        s.file->flush();
        s.fileFailed = !*s.file;
    }
    // Sinks run under the non-recursive mutex, so a sink must not log, add or remove sinks.
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

void Log::setStderrLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = level;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    const int id = state().nextId++;
    state().sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

bool Log::openFile(const std::string& path, const std::vector<std::string>& earlier) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) return false;
    for (const std::string& line : earlier) *file << line << '\n';
    file->flush();
    std::lock_guard lock(state().mutex);
    state().fileFailed = !*file;
    state().file = std::move(file);
    return true;
}

bool Log::fileWriteFailed() {
    std::lock_guard lock(state().mutex);
    return state().file && state().fileFailed;
}

LogCapture::LogCapture() {
    id_ = Log::addSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

// True when a whole line equals the text; part of a line does not match.
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l == text) ++n;
    return n;
}

}  // namespace engine
