#pragma once
// What the game says on stderr stays one line whatever the names in it hold: a newline
// or another control byte in a scene name, a path or an environment variable is shown
// escaped (\n, \t, \x01), so a refusal is still the one line a script reads.
#include <string>
#include <string_view>

namespace app {

std::string oneLine(std::string_view text);

}  // namespace app
