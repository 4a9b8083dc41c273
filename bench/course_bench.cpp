// The runner courses that bench/compare-anchors sets against the bare-Bullet anchor
// (../shared/anchors/bullet-runner), per frame of 1/60 s:
// - LateRunnerCourse/SEED: the game as `grabdash --headless --autoplay --seed SEED
//   --data-dir D` plays it with a store in D holding Level 5, Round 9 (an odd round past
//   the cap: 50 mines, rivals shot into ragdolls, bullets in flight): the boot, splash and
//   store flow, the demo bot pressing Play (at about 4 s) and running the player's runner,
//   the events and run logs written. Timed from 14 s to 26 s of game time, the late
//   course before the bot reaches the line on any of the seeds 1 to 8, in CPU time of the
//   process, as bench/course-vs-game times the executable (a 26 s run less a 14 s one).
//   Reports whether Level_5 was still on at 26 s and the dynamic bodies awake then.
// - LateRunnerCourseSeeds: the same over seeds 1 to 8, their median, lowest and highest.
// - LikeForLikeCourse: the anchor's course built of our components: a ground box, 30
//   capsule runners driven by velocity every physics step, 50 mine triggers, 10 bullets
//   that move and ray-cast every step; 3000 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

#include "app/Options.h"
#include "app/Platform.h"
#include "app/RunLog.h"
#include "app/ThrowawayDataDir.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/SettingsStore.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameStateSection.h"
#include "engine/EngineSystems.h"

namespace {

using engine::Vec3;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct LateCourse {
    double usPerFrame = 0;
    bool onCourse = false;
    size_t awake = 0;
};

// One run of the executable's loop, headless, from a store seeded to Level 5, Round 9.
LateCourse playLateCourse(unsigned long long seed) {
    constexpr double kFrom = 14, kTo = 26;
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.seed = seed;
    app::ThrowawayDataDir data;
    const auto& dir = data.create();
    app::RunLog runLog;
    runLog.open(dir / "log");
    auto content = std::make_shared<engine::Content>(engine::Content::defaultRoot());
    engine::World world(seed);
    world.setContent(content);
    world.clock.headlessStep = 1.0 / 60.0;
    world.clock.lockstep = true;
    app::Platform platform(world, o, dir);
    auto& store = world.system<engine::SettingsStore>();
    store.setInt("Level", 5);
    store.setInt("Round", 9);
    store.flush();
    game::Autoplay::install(world);
    world.addStateSection("game", [] { return gameStateSection(); });
    world.loadSceneNow(content->firstScene());
    auto frame = [&] {
        platform.beforeFrame(false, world.clock.headlessStep);
        world.frame(world.clock.headlessStep);
        platform.afterFrame();
    };
    while (world.clock.time + 1e-9 < kFrom) frame();
    const double start = processSeconds();
    const long long first = world.clock.frameCount;
    while (world.clock.time + 1e-9 < kTo) frame();
    LateCourse out;
    out.usPerFrame = (processSeconds() - start) * 1e6 / double(world.clock.frameCount - first);
    out.onCourse = world.activeSceneName() == "Level_5";
    out.awake = world.system<engine::PhysicsWorld>().awakeBodyCount();
    platform.finish();
    return out;
}

void LateRunnerCourse(benchmark::State& state) {
    LateCourse last;
    for (auto _ : state) {
        last = playLateCourse(static_cast<unsigned long long>(state.range(0)));
        state.SetIterationTime(last.usPerFrame * 1e-6);
    }
    state.counters["us_per_frame"] = last.usPerFrame;
    state.counters["on_course"] = last.onCourse ? 1 : 0;
    state.counters["bodies_awake"] = double(last.awake);
}
BENCHMARK(LateRunnerCourse)->DenseRange(1, 8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void LateRunnerCourseSeeds(benchmark::State& state) {
    std::vector<double> us;
    for (auto _ : state) {
        us.clear();
        for (unsigned long long seed = 1; seed <= 8; ++seed) us.push_back(playLateCourse(seed).usPerFrame);
    }
    std::sort(us.begin(), us.end());
    state.counters["us_per_frame"] = (us[3] + us[4]) / 2;
    state.counters["us_lowest"] = us.front();
    state.counters["us_highest"] = us.back();
}
BENCHMARK(LateRunnerCourseSeeds)->Iterations(1)->Unit(benchmark::kMillisecond);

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
