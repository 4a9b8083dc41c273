#pragma once
#include <nlohmann/json.hpp>

namespace engine {
// Members keep the order they were written in.
using Json = nlohmann::ordered_json;
}  // namespace engine
