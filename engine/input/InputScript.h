#pragma once
// Scripted touches, one JSON object a line:
//   {"t":1.25,"type":"down","x":360,"y":400}     down, move, up: pixels, y up
//   {"t":2,"type":"click","target":"ObjectName"}  press a named button or toggle
// Blank lines are skipped. Events keep file order among equal times.
#include <istream>
#include <string>
#include <vector>

#include "engine/input/InputScriptError.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class InputScript {
public:
    // Throws InputScriptError naming `source` and the line of the first bad one.
    static InputScript parse(std::istream& in, const std::string& source);
    static InputScript parse(const std::string& text, const std::string& source);
    static InputScript loadFile(const std::string& path);

    // Sorted by time.
    std::vector<PointerEvent> events;
};

}  // namespace engine
