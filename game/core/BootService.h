#pragma once
// An outside service the boot sequence starts at its own step: the ad manager and the
// analytics wrapper. The game flow reaches them only through this.
namespace engine {
class World;
}

class BootService {
public:
    enum class Step { Advertising, Analytics };

    virtual ~BootService() = default;
    virtual Step bootStep() const = 0;
    virtual void startAtBoot() = 0;

    // Starts the live service of that step; nothing when there is none.
    static void start(const engine::World& world, Step step);
};
