#pragma once
// A world set up as the game sets one up: the engine's systems installed.
#include <cstdint>

#include "engine/EngineSystems.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"

namespace testsupport {

// The deployment settings the game ships with.
inline engine::DeploymentSettings shippedDeployment() {
    engine::DeploymentSettings d;
    d.loadFile(engine::Content::defaultRoot() / engine::DeploymentSettings::kRelativePath);
    return d;
}

struct EngineWorld : engine::World {
    explicit EngineWorld(uint64_t seed = 1, engine::DeploymentSettings deployment = {}) : World(seed) {
        engine::installEngineSystems(*this, std::move(deployment));
    }

    // One frame of 1/60 s, the game's step headless.
    void step() { frame(1.0 / 60.0); }
    // Frames until `seconds` more of game time have passed.
    void run(double seconds) {
        const double end = clock.time + seconds;
        while (clock.time + 1e-9 < end) step();
    }
};

}  // namespace testsupport
