#pragma once
// The debug log: one line per message, to stderr and to any extra sinks
// (the --log file, or a test capturing lines).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // Messages below this level are not written to stderr (sinks get everything).
    static void setStderrLevel(LogLevel level);
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Starts the --log file with `earlier` lines (logged before it could open).
    static bool openFile(const std::string& path, const std::vector<std::string>& earlier = {});
    // A line the file would not take (a full disk): the file is incomplete.
    static bool fileWriteFailed();
};

// Collects log lines for as long as it lives; tests use it to read what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace engine
