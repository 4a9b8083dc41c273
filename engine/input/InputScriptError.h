#pragma once
// A scripted input file that cannot be used; the message names the file and line.
// An invalid_argument, so the app's handling of bad input (exit status 2) applies.
#include <stdexcept>
#include <string>

namespace engine {

class InputScriptError : public std::invalid_argument {
public:
    InputScriptError(const std::string& file, int line, const std::string& problem)
        : std::invalid_argument(line > 0 ? file + ":" + std::to_string(line) + ": " + problem : file + ": " + problem),
          file_(file),
          line_(line) {}
    const std::string& file() const { return file_; }
    // 0 when the problem is the file itself.
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

}  // namespace engine
