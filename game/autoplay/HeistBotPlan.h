#pragma once
// Throws written down: how a player's finger makes each one, and the recorded way
// through a heist variant (content/scenes/solutions/LEVEL.json, one list of throws per
// variant, written by the heist solver that proved it).
//   {"variants": [[{"drag": [-120, 40]}, {"at": [2.4, 1.3, 6]}, ...], ...]}
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {
class Content;
}

namespace game {

// A press, a drag from it and a release. `at` aims the second hand at a world point
// instead: the finger goes down where that point shows on the screen.
struct HeistThrow {
    engine::Vec2 press{360, 560};
    engine::Vec2 drag{0, 0};
    std::optional<engine::Vec3> at;

    engine::Json toJson() const;
    // Throws on a malformed throw, naming `where`.
    static HeistThrow fromJson(const engine::Json& j, const std::string& where);
};

using HeistPlan = std::vector<HeistThrow>;

struct HeistSolutions {
    // The recorded solution of variant `variant` of the scene, if the content has one;
    // a file that cannot be read is logged once and counts as none.
    static std::optional<HeistPlan> Recorded(const engine::Content& content, const std::string& scene, int variant);
    static std::string RelativePath(const std::string& scene) { return "scenes/solutions/" + scene + ".json"; }
};

}  // namespace game
