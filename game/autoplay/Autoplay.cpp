/*
 * Builds the registered strategies once, sorts them by priority, and at each poll gives the frame
 * to the first that wants it, after resetting all of them if a scene was loaded.
 */
#include "game/autoplay/Autoplay.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

std::vector<AutoplayRegistry::Factory>& AutoplayRegistry::factories() {
    // Created on first use, so registrations during static initialisation find it ready whichever
    // source file runs first.
    static std::vector<Factory> all;
    return all;
}

Autoplay::Autoplay(engine::World& world) : world_(world) {
    for (auto& make : AutoplayRegistry::factories()) strategies_.push_back(make());
    std::stable_sort(strategies_.begin(), strategies_.end(),
                     [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
}

Autoplay& Autoplay::install(engine::World& world) {
    return world.installSystem(std::make_unique<Autoplay>(world), &world.system<engine::Input>());
}

void Autoplay::pollInput() {
    if (world_.sceneLoadCount() != sceneLoads_) {
        sceneLoads_ = world_.sceneLoadCount();
        for (auto& s : strategies_) s->reset();
    }
    for (auto& s : strategies_)
        if (s->wants(world_)) {
            s->step(world_);
            return;
        }
}

}  // namespace game
