/*
 * Holds weak-looking Ref handles to the registered animators and steps the live, enabled ones by
 * the world's frame time. Controllers are loaded on first request and then shared from a cache
 * keyed by content path.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimatorSystem::afterUpdate() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // Events may add or remove animators; walk a copy.
    const std::vector<Ref<Animator>> now = animators_;
    // An earlier advance may destroy or disable a later entry, so each is tested again; one added
    // meanwhile first advances next frame.
    for (const auto& a : now)
        if (a && a->isActiveAndEnabled()) a->advance(world_.clock.deltaTime);
}

AnimatorControllerRef AnimatorSystem::controller(const std::string& contentPath) {
    if (auto it = controllers_.find(contentPath); it != controllers_.end()) return it->second;
    // A load that throws leaves no cache entry, so the next request tries again.
    auto c = AnimatorController::load(world_.content(), contentPath);
    controllers_[contentPath] = c;
    return c;
}

void AnimatorSystem::add(Animator& a) {
    for (const auto& r : animators_)
        if (r.get() == &a) return;
    animators_.emplace_back(&a);
}

void AnimatorSystem::remove(Animator& a) {
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return !r || r.get() == &a; });
}

}  // namespace engine
