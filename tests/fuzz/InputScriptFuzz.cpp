// libFuzzer: --input files. A bad file must be an InputScriptError naming the line; a
// good one holds only finite, bounded positions in time order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::InputScript script;
    try {
        script = engine::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
    } catch (const engine::InputScriptError&) {
        return 0;
    }
    double last = 0;
    for (const auto& e : script.events) {
        if (!std::isfinite(e.time) || e.time < last) std::abort();
        last = e.time;
        for (int i = 0; i < 2; ++i)
            if (!(std::abs(e.position[i]) <= engine::kMaxPointerCoordinate)) std::abort();
    }
    return 0;
}
