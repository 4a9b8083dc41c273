/*
 * Converts throws to and from JSON and loads the recorded list for one variant of a scene. Reading
 * is strict: readVec() and fromJson() throw on anything unexpected, and each adds its own step to
 * the location text it was given. Recorded() catches those errors and turns them into a warning
 * and an empty result, so its caller just goes on without a list.
 */
#include "game/autoplay/HeistBotPlan.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Hundredths are as fine as a throw is written down: a pixel of drag, a centimetre of aim.
engine::Json vec(const float* v, int n) {
    engine::Json a = engine::Json::array();
    // Rounding is done in double so that 12.3456 is written as 12.35, without the extra digits a
    // float would show once widened.
    for (int i = 0; i < n; ++i) a.push_back(std::round(static_cast<double>(v[i]) * 100) / 100);
    return a;
}

template <int N>
glm::vec<N, float> readVec(const engine::Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != N) throw std::runtime_error(where + ": expected " + std::to_string(N) + " numbers");
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) throw std::runtime_error(where + "[" + std::to_string(i) + "]: expected a number");
        v[i] = j[i].get<float>();
    }
    return v;
}

}  // namespace

engine::Json HeistThrow::toJson() const {
    engine::Json j = engine::Json::object();
    // A throw with a world point is written as that point alone; its press and drag are left out.
    if (at) {
        j["at"] = vec(&at->x, 3);
        return j;
    }
    // The default press is omitted, and fromJson() restores it because it starts from a default
    // throw.
    if (press != HeistThrow{}.press) j["press"] = vec(&press.x, 2);
    j["drag"] = vec(&drag.x, 2);
    return j;
}

HeistThrow HeistThrow::fromJson(const engine::Json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": expected a throw object");
    HeistThrow t;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string w = where + "." + it.key();
        if (it.key() == "press") t.press = readVec<2>(it.value(), w);
        else if (it.key() == "drag") t.drag = readVec<2>(it.value(), w);
        else if (it.key() == "at") t.at = readVec<3>(it.value(), w);
        else throw std::runtime_error(w + ": unknown member (press, drag or at)");
    }
    return t;
}

std::optional<HeistPlan> HeistSolutions::Recorded(const engine::Content& content, const std::string& scene,
                                                  int variant) {
    const auto path = content.resolve(RelativePath(scene));
    if (!path || !std::filesystem::exists(*path)) return std::nullopt;
    try {
        const engine::Json file = engine::Content::readJsonFile(*path);
        const std::string where = path->string() + ": $.variants";
        if (!file.is_object() || !file.contains("variants") || !file["variants"].is_array())
            throw std::runtime_error(where + ": expected a list of variants");
        const engine::Json& all = file["variants"];
        // An index outside the list counts as no solution, without a warning: with three variants,
        // index 3 returns nothing.
        if (variant < 0 || variant >= static_cast<int>(all.size())) return std::nullopt;
        const engine::Json& throws = all[variant];
        const std::string at = where + "[" + std::to_string(variant) + "]";
        if (!throws.is_array()) throw std::runtime_error(at + ": expected a list of throws");
        HeistPlan plan;
        // One malformed throw discards the whole plan. The indices build up the location, so a bad
        // second drag number in the first throw of variant 1 is reported at
        // $.variants[1][0].drag[1].
        for (size_t i = 0; i < throws.size(); ++i)
            plan.push_back(HeistThrow::fromJson(throws[i], at + "[" + std::to_string(i) + "]"));
        return plan;
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("heist bot: no recorded solution: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace game
