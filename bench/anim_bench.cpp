// The animators' share of a frame: every animator of a shipped level advanced by one
// frame of 1/60 s (clip sampling, node poses, transitions, events), nothing else.
// - RunnerCourseAnimators: Level_5 in round 9, the rivals running and the doll turning.
// - HeistLevelAnimators: Level_3, the guards and the hand idling.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/runner/GreenLightRedLight.h"
#include "engine/EngineSystems.h"

namespace {

void advanceAnimators(benchmark::State& state, engine::World& world) {
    auto& animators = world.system<engine::AnimatorSystem>();
    world.clock.deltaTime = 1.0f / 60;
    for (auto _ : state) animators.afterUpdate();
    state.counters["animators"] = double(world.findComponents<engine::Animator>().size());
}

void setUp(engine::World& world, int level, int round) {
    world.setContent(std::make_shared<engine::Content>(engine::Content::defaultRoot()));
    world.clock.lockstep = true;
    engine::Object& g = world.createObject("GameManager");
    world.dontDestroyOnLoad(g);
    auto* gm = g.addComponent<GameManager>();
    gm->setEnabled(false);
    gm->currentLevel = level;
    gm->currentRound = round;
    world.loadSceneNow("Level_" + std::to_string(level));
    world.frame(1.0 / 60);
}

void RunnerCourseAnimators(benchmark::State& state) {
    engine::World world(7);
    engine::installEngineSystems(world);
    setUp(world, 5, 9);
    GreenLightRedLight::Instance->StartLevel();
    for (int i = 0; i < 120; ++i) world.frame(1.0 / 60);
    advanceAnimators(state, world);
}
BENCHMARK(RunnerCourseAnimators)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void HeistLevelAnimators(benchmark::State& state) {
    engine::World world(7);
    engine::installEngineSystems(world);
    setUp(world, 3, 0);
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);
    advanceAnimators(state, world);
}
BENCHMARK(HeistLevelAnimators)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
