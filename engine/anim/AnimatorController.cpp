/*
 * Loads controllers by content path and answers the lookups an animator makes while it runs: a
 * state's index by name, and the clip for a parameter value.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/core/Content.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::load(Content& content, const std::string& relativePath) {
    auto file = content.resolve(relativePath);
    if (!file) throw ContentError("\"" + relativePath + "\" is outside the content folder");
    return fromJson(Content::readJsonFile(*file), relativePath, file->string(), &content);
}

int AnimatorController::stateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

// The strict comparison keeps the earlier variant on a tie: thresholds 0 and 1 with value 0.5 give
// the first.
const AnimationClip* AnimatorController::clipFor(const AnimState& state, float value) const {
    if (state.variants.empty()) return state.clip.get();
    const AnimVariant* best = &state.variants.front();
    for (const auto& v : state.variants)
        if (std::abs(v.threshold - value) < std::abs(best->threshold - value)) best = &v;
    return best->clip.get();
}

}  // namespace engine
