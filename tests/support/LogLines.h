#pragma once
// How many captured log lines contain a piece of text.
#include <string_view>

#include "engine/core/Log.h"

namespace testsupport {

inline int linesWith(const engine::LogCapture& log, std::string_view part) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.find(part) != std::string::npos;
    return n;
}

}  // namespace testsupport
