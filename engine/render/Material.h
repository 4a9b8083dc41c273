#pragma once
// How a surface looks: colours by property name ("_Color" is the main one, alpha
// included: below 1 the surface blends and is sorted back to front), whether light
// shades it, an optional pattern drawn by the shader and a soft darkening towards the
// edges of each face (corners where a wall meets the floor read as corners).
// Renderers share materials by pointer; a copy changes only its holders.
//
//   renderer->material().setColor("_Color", {1, 0, 0, 1});        // this renderer only
//   renderer->sharedMaterial()->setColor("_Color", c);             // every holder
//   renderer->setSharedMaterial(renderer->sharedMaterial()->copy()); // own copy, as shared
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Patterns the mesh shader draws in the face's own plane, in metres of the object's
// scaled size, mixing "_Color" with "_PatternColor".
enum class Pattern { None, Wood, Carpet, Tiles, Stripes, Grass, Noise, Bricks };
constexpr int kPatternCount = 8;
// "none", "wood", ... ; false for an unknown name.
bool parsePattern(const std::string& name, Pattern& out);
const char* patternName(Pattern p);

class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kPatternColor = "_PatternColor";

    Material() = default;
    explicit Material(const Vec4& color) { setColor(color); }

    // Named materials come from content/materials; copies and inline ones have no name.
    std::string name;
    // Lit by the light and ambient (false: drawn in its plain colour, e.g. glowing parts).
    bool lit = true;
    Pattern pattern = Pattern::None;
    // The pattern's period (a plank's width, a tile's side, a stripe's pair) in metres.
    float patternScale = 0.5f;
    // How far from a face's edges the corner shading reaches, in metres (0: none).
    float edgeShade = 0;

    void setColor(const std::string& property, const Vec4& color) { colors_[property] = color; }
    void setColor(const Vec4& color) { setColor(kColor, color); }
    // White when the property was never set.
    Vec4 getColor(const std::string& property) const;
    Vec4 color() const { return getColor(kColor); }
    bool hasColor(const std::string& property) const { return colors_.count(property) > 0; }
    const std::map<std::string, Vec4>& colors() const { return colors_; }

    bool transparent() const { return color().w < 0.999f; }

    // A new material with the same properties (unnamed: it belongs to whoever made it).
    std::shared_ptr<Material> copy() const;

private:
    std::map<std::string, Vec4> colors_{{kColor, Vec4(1)}};
};

}  // namespace engine
