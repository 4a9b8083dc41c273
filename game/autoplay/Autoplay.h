#pragma once
// The demo bot (--autoplay): each frame the first strategy that knows the current
// scene plays one step through the input system.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "game/autoplay/AutoplayStrategy.h"

namespace engine {
class World;
}

namespace game {

class Autoplay : public engine::System {
public:
    explicit Autoplay(engine::World& world);
    // Installs the bot just ahead of the input system, whose queue it feeds.
    static Autoplay& install(engine::World& world);
    void pollInput() override;

private:
    engine::World& world_;
    std::vector<std::unique_ptr<AutoplayStrategy>> strategies_;
    long long sceneLoads_ = -1;
};

}  // namespace game
