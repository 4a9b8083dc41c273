// The runner courses that bench/compare-anchors sets against the bare-Bullet anchor
// (../shared/anchors/bullet-runner), per frame of 1/60 s:
// - LateRunnerCourse: one Level_5 course in round 9 (50 mines, rivals shot into
//   ragdolls, bullets in flight) played by the demo bot from 20 s to 45 s, no reloads;
//   reports the dynamic bodies awake at the end.
// - LikeForLikeCourse: the anchor's course built of our components: a ground box, 30
//   capsule runners driven by velocity every physics step, 50 mine triggers, 10 bullets
//   that move and ray-cast every step; 3000 frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameManager.h"
#include "game/runner/GreenLightRedLight.h"
#include "engine/EngineSystems.h"

namespace {

using engine::Vec3;

void LateRunnerCourse(benchmark::State& state) {
    constexpr double kFrame = 1.0 / 60;
    double timed = 0;
    long long frames = 0;
    size_t awake = 0, bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world(7);
        engine::installEngineSystems(world);
        world.setContent(std::make_shared<engine::Content>(engine::Content::defaultRoot()));
        world.clock.lockstep = true;
        engine::Object& g = world.createObject("GameManager");
        world.dontDestroyOnLoad(g);
        auto* gm = g.addComponent<GameManager>();
        gm->setEnabled(false);
        gm->currentLevel = 5;
        gm->currentRound = 9;  // an odd round past the cap: 50 mines
        // no bot: the player stays at the start line while the rivals run and fall
        world.loadSceneNow("Level_5");
        world.frame(kFrame);
        GreenLightRedLight::Instance->StartLevel();
        const double t0 = world.clock.time;
        while (world.clock.time - t0 < 20) world.frame(kFrame);
        const long long loads = world.sceneLoadCount();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (world.clock.time - t0 < 45) {
            world.frame(kFrame);
            ++frames;
        }
        timed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (world.sceneLoadCount() != loads || world.activeSceneName() != "Level_5") {
            state.SkipWithError("the course ended before 45 s");
            break;
        }
        auto& physics = world.system<engine::PhysicsWorld>();
        awake = physics.awakeBodyCount();
        bodies = physics.bodyCount();
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = frames ? timed * 1e6 / double(frames) : 0;
    state.counters["bodies"] = double(bodies);
    state.counters["bodies_awake"] = double(awake);
}
BENCHMARK(LateRunnerCourse)->Unit(benchmark::kMillisecond)->Iterations(3);

// Drives a runner at its speed under green light, stops it under red.
struct CourseRunner : engine::Component {
    float speed = 3;
    const bool* green = nullptr;
    engine::Rigidbody* rb = nullptr;
    void fixedUpdate() override { rb->setVelocity(*green ? Vec3(0, 0, speed) : Vec3(0)); }
};

// Chases a runner at 20 m/s and ray-casts the way it flew, every physics step.
struct CourseShot : engine::Component {
    engine::Object* target = nullptr;
    Vec3 pos{0}, pre{0};
    long long* hits = nullptr;
    void fixedUpdate() override {
        const Vec3 dir = glm::normalize(target->position() + Vec3(0, 0.5f, 0) - pos);
        pos += dir * 20.0f * float(engine::Clock::kFixedStep);
        const Vec3 d = pos - pre;
        *hits += static_cast<long long>(world().system<engine::PhysicsWorld>().raycastAll(pre, d, glm::length(d)).size());
        pre = pos;
    }
};

struct CourseMine : engine::Component {
    long long* hits = nullptr;
    void onTriggerEnter(engine::Collider&) override { ++*hits; }
};

void LikeForLikeCourse(benchmark::State& state) {
    constexpr int kFrames = 3000;
    double timed = 0;
    long long frames = 0, hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World w(1);
        engine::installEngineSystems(w);
        w.clock.lockstep = true;
        std::mt19937 rng(1);
        auto rnd = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        bool green = true;
        engine::Object& ground = w.createObject("Ground");
        ground.setPosition({0, -0.5f, 30});
        ground.addComponent<engine::BoxCollider>()->size = {40, 1, 80};
        std::vector<engine::Object*> runners;
        for (int i = 0; i < 30; ++i) {
            engine::Object& r = w.createObject("Runner");
            r.setPosition({rnd(-7, 6), 1.0f, rnd(14, 17)});
            auto* c = r.addComponent<engine::CapsuleCollider>();
            c->radius = 0.3f;
            c->height = 1.6f;
            auto* rb = r.addComponent<engine::Rigidbody>();
            rb->freezeRotation = true;
            auto* drive = r.addComponent<CourseRunner>();
            drive->speed = rnd(2, 4);
            drive->green = &green;
            drive->rb = rb;
            runners.push_back(&r);
        }
        for (int i = 0; i < 50; ++i) {
            engine::Object& m = w.createObject("Mine");
            m.setPosition({float(int(rng() % 30) - 15), 0.09f, float(20 + rng() % 30)});
            auto* c = m.addComponent<engine::SphereCollider>();
            c->radius = 0.4f;
            c->isTrigger = true;
            m.addComponent<CourseMine>()->hits = &hits;
        }
        for (int i = 0; i < 10; ++i) {
            auto* s = w.createObject("Bullet").addComponent<CourseShot>();
            s->target = runners[size_t(i)];
            s->pos = s->pre = {-15.0f + float(i) * 3, 3, 60};
            s->hits = &hits;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        double t = 0;
        for (int f = 0; f < kFrames; ++f) {
            w.frame(1.0 / 60);
            t += 1.0 / 60;
            if (t >= 3.0) {
                t = 0;
                green = !green;
            }
        }
        timed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += kFrames;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["us_per_frame"] = frames ? timed * 1e6 / double(frames) : 0;
}
BENCHMARK(LikeForLikeCourse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
