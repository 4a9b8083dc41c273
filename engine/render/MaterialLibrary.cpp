/*
 * Hands out shared materials by name, reading one from content/materials the first time it is
 * asked for and keeping it in `materials_`. find() goes from the kept materials to the file, which
 * fromJson() turns into a Material; define() puts one in directly. fromJson() throws on bad input,
 * and find() turns that into a null result with a message.
 */
#include "engine/render/MaterialLibrary.h"

#include <stdexcept>

#include "engine/core/Content.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Without dots or slashes a name stays a single file name under materials/. The cast matters,
// since std::isalnum is undefined for negative char values.
bool plainName(const std::string& n) {
    if (n.empty() || n.size() > 100) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}

Vec4 readColor(const Json& j, const std::string& where) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw std::runtime_error(where + ": expected a colour [r, g, b] or [r, g, b, a]");
    // Starting from ones leaves alpha at 1 when three numbers are given.
    Vec4 c(1);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw std::runtime_error(where + ": expected numbers from 0 to 1");
        c[int(i)] = j[i].get<float>();
    }
    return c;
}

}  // namespace

std::shared_ptr<Material> MaterialLibrary::fromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("expected a material object {\"color\": [r, g, b, a]}");
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "color") {
            m->setColor(readColor(*it, ".color"));
        } else if (k == "lit") {
            if (!it->is_boolean()) throw std::runtime_error(".lit: expected true or false");
            m->lit = it->get<bool>();
        } else if (k == "pattern") {
            // The type is tested first, so a number here gets this message and not the JSON
            // library's own exception.
            if (!it->is_string() || !parsePattern(it->get<std::string>(), m->pattern))
                throw std::runtime_error(".pattern: expected none, wood, carpet, tiles, stripes, grass, noise or bricks");
        } else if (k == "patternColor") {
            m->setColor(Material::kPatternColor, readColor(*it, ".patternColor"));
        } else if (k == "patternScale" || k == "edgeShade") {
            // 0 is allowed for edgeShade, where it means no shading, but not for patternScale,
            // which is a period and has to stay above zero.
            const float lo = k == "edgeShade" ? 0.0f : 0.01f;
            if (!it->is_number() || it->get<float>() < lo || it->get<float>() > 100)
                throw std::runtime_error("." + k + ": expected metres from " + (lo > 0 ? "0.01" : "0") + " to 100");
            (k == "edgeShade" ? m->edgeShade : m->patternScale) = it->get<float>();
        } else if (k == "colors") {
            if (!it->is_object()) throw std::runtime_error(".colors: expected an object of colours by property name");
            // Keys are property names as they stand, so "_PatternColor" here sets the same colour
            // as the member patternColor.
            for (auto c = it->begin(); c != it->end(); ++c) m->setColor(c.key(), readColor(*c, ".colors." + c.key()));
        } else if (k != "comment") {
            throw std::runtime_error("." + k +
                                     ": expected a known member (color, lit, colors, pattern, patternColor, "
                                     "patternScale, edgeShade)");
        }
    }
    return m;
}

// Leaves out what equals the default, and the name too. The scale is written only along with a
// pattern, so a custom scale on a plain material is not kept.
Json MaterialLibrary::toJson(const Material& m) {
    Json j = Json::object();
    const Vec4 c = m.color();
    j["color"] = {c.x, c.y, c.z, c.w};
    if (!m.lit) j["lit"] = false;
    if (m.pattern != Pattern::None) {
        j["pattern"] = patternName(m.pattern);
        j["patternScale"] = m.patternScale;
    }
    if (m.edgeShade > 0) j["edgeShade"] = m.edgeShade;
    // The main colour is there from construction, so a size of 1 means there is nothing else to
    // write. A pattern colour is saved in this object, and fromJson() reads it back from there.
    if (m.colors().size() > 1) {
        Json cs = Json::object();
        for (const auto& [k, v] : m.colors())
            if (k != Material::kColor) cs[k] = {v.x, v.y, v.z, v.w};
        j["colors"] = cs;
    }
    return j;
}

// Holders of one name share one object, so changing it shows on all of them. Failures are not
// kept: a file that was absent or invalid is tried again at the next call.
std::shared_ptr<Material> MaterialLibrary::find(const std::string& name, std::string* error) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        if (error) *error = why;
        return nullptr;
    };
    if (!plainName(name)) return fail("a material name of letters, digits, '_', '-' or spaces (got \"" + name + "\")");
    if (!world_.hasContent()) return fail("a defined material (no material named \"" + name + "\" and no content)");
    const std::string rel = "materials/" + name + ".json";
    auto path = world_.content().resolve(rel);
    // With an error code the check answers false instead of throwing, which would escape since the
    // try block starts further down.
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return fail("the name of a material in content/materials (no material named \"" + name + "\")");
    try {
        auto m = fromJson(Content::readJsonFile(*path));
        m->name = name;
        // Stored only after parsing succeeded, so a broken file leaves no half-read material
        // behind.
        materials_[name] = m;
        return m;
    } catch (const std::exception& e) {
        return fail("a valid material in " + path->string() + " (" + e.what() + ")");
    }
}

// Takes the place of a kept material and comes before a file of the same name in find(). Renderers
// that already hold the old pointer keep the old material. `material` must not be null, and its
// name is overwritten.
void MaterialLibrary::define(const std::string& name, std::shared_ptr<Material> material) {
    material->name = name;
    materials_[name] = std::move(material);
}

}  // namespace engine
