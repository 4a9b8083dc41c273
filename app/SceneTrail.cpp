#include "app/SceneTrail.h"

namespace app {

std::string SceneTrail::text() const {
    std::string out;
    for (const std::string& name : names_) {
        if (!out.empty()) out += ' ';
        out += name;
    }
    return out;
}

}  // namespace app
