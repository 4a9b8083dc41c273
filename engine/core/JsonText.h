#pragma once
// Parses JSON text for the readers of files and saved records. Text that is not JSON,
// or that holds a number beyond a double (1e400), is a JsonTextError saying where.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

class JsonTextError : public std::runtime_error {
public:
    JsonTextError(const std::string& what, int line, int column, std::string reason = "")
        : std::runtime_error(what), line_(line), column_(column), reason_(std::move(reason)) {}
    int line() const { return line_; }
    int column() const { return column_; }
    // Why the parser refused, quoting nothing of the text: for files that hold secrets.
    const std::string& reason() const { return reason_; }

private:
    int line_, column_;
    std::string reason_;
};

// The message reads "not valid JSON (...)" with the line and column of the fault.
Json parseJsonText(std::string_view text);

}  // namespace engine
