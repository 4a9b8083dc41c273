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
};

}  // namespace testsupport
