#pragma once
// The engine's systems, installed once when a world is set up (the app, tests and
// tools alike), in the order they take part in the frame: within each phase of
// World::frame() the one installed first runs first.
//
//   engine::World world(seed);
//   engine::installEngineSystems(world, std::move(deployment));   // settings already read
#include "engine/services/DeploymentSettings.h"

namespace engine {

class World;

// The clients read their tuning from `deployment` as they are made.
void installEngineSystems(World& world, DeploymentSettings deployment = {});

}  // namespace engine
