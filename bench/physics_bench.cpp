// Physics costs of a representative runner level: 30 capsule runners on a plane,
// 50 mine triggers, 10 bullets sweeping their path each step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Member order matters: `physics` is initialised from `world`, so `world` has to be declared
// first.
struct RunnerLevel {
    std::unique_ptr<World> world = std::make_unique<World>(7);
    PhysicsWorld& physics = world->system<PhysicsWorld>();
    std::vector<Rigidbody*> runners;
    std::vector<Vec3> bullets, bulletPre;

    RunnerLevel() {
        World& w = *world;
        Object& ground = w.createObject("Ground");
        // A box 1 high centred at y = -0.5 has its top at y = 0, the level the runners stand on.
        ground.setPosition({0, -0.5f, 50});
        ground.addComponent<BoxCollider>()->size = {30, 1, 120};
        for (int i = 0; i < 30; ++i) {
            Object& r = w.createObject("Runner");
            // Three rows of ten: runner 23 is in column 3 of row 2, at x = 3 * 1.5 - 7 = -2.5 and
            // z = 4.
            r.setPosition({float(i % 10) * 1.5f - 7, 1, float(i / 10) * 2});
            auto* c = r.addComponent<CapsuleCollider>();
            c->radius = 0.3f;
            c->height = 1.8f;
            auto* rb = r.addComponent<Rigidbody>();
            // Keeps the capsules upright while they are pushed along.
            rb->freezeRotation = true;
            runners.push_back(rb);
        }
        for (int i = 0; i < 50; ++i) {
            Object& m = w.createObject("Mine");
            // The positions come from the world's generator, seeded with 7 above, so repeated runs
            // get the same mines.
            m.setPosition({float(w.random.range(-12, 12)), 0.1f, float(w.random.range(10, 90))});
            auto* c = m.addComponent<BoxCollider>();
            c->size = {0.8f, 0.2f, 0.8f};
            c->isTrigger = true;
        }
        for (int i = 0; i < 10; ++i) {
            bullets.push_back({float(i) - 5, 5, 100});
            bulletPre.push_back(bullets.back());
        }
        // Runners start with their feet at y = 0.1 (centre 1, half height 0.9); ten steps, 0.2 s
        // in all, let them settle before timing starts.
        for (int i = 0; i < 10; ++i) physics.physicsStep(0.02f);
    }

    void step() {
        // Set again in each step, so contacts and friction can't slow the runners and change the
        // load over time.
        for (Rigidbody* rb : runners) rb->setVelocity(Vec3(0, 0, 4));
        for (size_t i = 0; i < bullets.size(); ++i) {
            // The old position is saved before the move, so the ray below covers exactly the
            // stretch travelled in this step, about 0.5 long, and a thin target can't be skipped.
            bulletPre[i] = bullets[i];
            bullets[i] += Vec3(0, -0.02f, -0.5f);
            const Vec3 d = bullets[i] - bulletPre[i];
            benchmark::DoNotOptimize(physics.raycastAll(bulletPre[i], d, glm::length(d)));
        }
        physics.physicsStep(0.02f);
    }
};

void RunnerLevelStep(benchmark::State& state) {
    // The level is built outside the loop, so only the steps are timed.
    RunnerLevel level;
    for (auto _ : state) level.step();
}
BENCHMARK(RunnerLevelStep)->Unit(benchmark::kMicrosecond);

void ThousandRayCasts(benchmark::State& state) {
    RunnerLevel level;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Origins go through 20 columns from x = -10 to 9, so hits and misses mix. One
            // iteration covers the whole thousand, so the reported time is per 1000 rays.
            const Vec3 from{float(i % 20) - 10, 1, -5};
            benchmark::DoNotOptimize(level.physics.raycast(from, {0.05f, 0, 1}, 100));
        }
    }
}
BENCHMARK(ThousandRayCasts)->Unit(benchmark::kMicrosecond);

void ShortSphereSweep(benchmark::State& state) {
    RunnerLevel level;
    int i = 0;
    for (auto _ : state) {
        // The sphere's centre goes from z = 1.2 to 1.7, just far enough to touch the runners at z
        // = 2, whose surface starts at 1.7. Columns such as x = -7 meet a runner; x = -6 passes
        // between two. The counter outlives the iterations, so they take turns.
        const Vec3 from{float(i++ % 20) - 10, 1, 1.2f};
        benchmark::DoNotOptimize(level.physics.sphereCast(from, 0.05f, {0, 0, 1}, 0.5f));
    }
}
BENCHMARK(ShortSphereSweep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
