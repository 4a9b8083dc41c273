// The world's life: what it holds from the start (clock, dice, sequences, delayed
// calls, tweens), its systems in frame order, and its teardown.
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/TypeName.h"
#include "engine/core/time/DelayedCalls.h"
#include "engine/core/time/Sequencer.h"
#include "engine/core/tween/Tweens.h"

namespace engine {

World::World(uint64_t seed)
    : random(seed),
      sequencer_(std::make_unique<Sequencer>(clock)),
      delayedCalls_(std::make_unique<DelayedCalls>(clock)),
      tweens_(std::make_unique<Tweens>(clock)),
      sequencer(*sequencer_),
      delayedCalls(*delayedCalls_),
      tweens(*tweens_) {
    seed_ = seed;
}

// Order matters here: sequences stop while their owners still exist, objects die before the
// systems, and the raw pointers in systemOrder_ go before the systems they point to.
World::~World() {
    tearingDown_ = true;
    sequencer.stopAll();
    sceneRoots_.clear();
    persistentRoots_.clear();
    systemOrder_.clear();
    // Last made goes first, out of the table before it dies, so a system's
    // destructor can still find the systems made before it.
    while (!systemsMade_.empty()) {
        const std::type_index t = systemsMade_.back();
        systemsMade_.pop_back();
        auto it = systems_.find(t);
        if (it == systems_.end()) continue;
        // Once the entry is erased, findSystem returns null for this type instead of a system that
        // is half destroyed. A destructor that calls system<T>() for an absent type adds to
        // systemsMade_ again, and the loop picks that one up too.
        std::unique_ptr<System> dying = std::move(it->second);
        systems_.erase(it);
        dying.reset();
    }
    systems_.clear();
}

// Falls back on the default content root at first use, so setContent has to come earlier to avoid
// that.
Content& World::content() {
    if (!content_) content_ = std::make_shared<Content>(Content::defaultRoot());
    return *content_;
}

void World::addSystem(std::type_index t, std::unique_ptr<System> s, const System* before) {
    System* raw = s.get();
    if (auto it = systems_.find(t); it != systems_.end()) {
        std::replace(systemOrder_.begin(), systemOrder_.end(), it->second.get(), raw);
        it->second = std::move(s);
        return;
    }
    systemsMade_.push_back(t);
    systems_[t] = std::move(s);
    systemOrder_.insert(std::find(systemOrder_.begin(), systemOrder_.end(), before), raw);
}

void World::missingSystem(std::type_index t) const {
    throw std::logic_error("no " + typeName(t) +
                           " system is installed in this world (installEngineSystems in engine/EngineSystems.h "
                           "installs the engine's when the world is set up)");
}

}  // namespace engine
