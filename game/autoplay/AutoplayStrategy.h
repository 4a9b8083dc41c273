#pragma once
// One way the demo bot plays: heist levels, runner levels, the screens between them.
// A strategy plays only through the real input path (engine::Input press, move,
// release, click), never by calling the game's operations.
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace game {

class AutoplayStrategy {
public:
    virtual ~AutoplayStrategy() = default;
    // Whether this strategy knows what to do in the world as it is now.
    virtual bool wants(engine::World& world) = 0;
    // One frame of play, before the frame's input is polled.
    virtual void step(engine::World& world) = 0;
    // The scene changed; forget what was learnt about the old one.
    virtual void reset() {}
    // Strategies with a higher priority are asked first (the rest in registration order).
    virtual int priority() const { return 0; }
};

// Strategies register themselves from their .cpp files.
class AutoplayRegistry {
public:
    using Factory = std::function<std::unique_ptr<AutoplayStrategy>()>;
    static std::vector<Factory>& factories();
    static bool add(Factory f) {
        factories().push_back(std::move(f));
        return true;
    }
};

}  // namespace game

#define REGISTER_AUTOPLAY(Type) \
    namespace {                 \
    const bool GD_CAT(autoplay_, Type) = ::game::AutoplayRegistry::add([] { return std::make_unique<Type>(); }); \
    }
