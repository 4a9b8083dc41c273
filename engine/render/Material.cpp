/*
 * Translates patterns to and from their names, and reads and copies material properties.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
// Indexed by Pattern, so the order must match the enum.
constexpr const char* kPatternNames[kPatternCount] = {"none", "wood", "carpet", "tiles", "stripes", "grass", "noise", "bricks"};
}

bool parsePattern(const std::string& name, Pattern& out) {
    for (int i = 0; i < kPatternCount; ++i)
        if (name == kPatternNames[i]) {
            out = Pattern(i);
            return true;
        }
    // `out` keeps its value when the name is unknown.
    return false;
}

const char* patternName(Pattern p) { return kPatternNames[int(p)]; }

Vec4 Material::getColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Vec4(1) : it->second;
}

std::shared_ptr<Material> Material::copy() const {
    // Colours are held by value, so recolouring the copy leaves the original alone.
    auto m = std::make_shared<Material>(*this);
    m->name.clear();
    return m;
}

}  // namespace engine
