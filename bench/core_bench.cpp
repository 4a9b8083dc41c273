// Costs of the engine core: the frame's component hooks, tweens, sequences, handles,
// scene loading and the state dump.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/core/time/Sequencer.h"
#include "engine/core/tween/Tweens.h"
#include "engine/store/SettingsStore.h"
#include "engine/EngineSystems.h"

using namespace engine;

namespace {

// The hooks are empty, so what is timed is the cost of reaching them.
struct Idle : Component {
    void update() override {}
    void lateUpdate() override {}
};

// The loop never ends and suspends on each turn, so a started sequence stays waiting for as long
// as the benchmark runs.
struct Waiter : Component {
    Sequence loop() {
        for (;;) co_await wait(0.0);
    }
};

}  // namespace

// Registered so that the scene benchmark can name it as a "type" in its JSON.
REGISTER_COMPONENT(Idle) {}

static void BM_FrameWithIdleComponents(benchmark::State& state) {
    World w;
    engine::installEngineSystems(w);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) w.createObject("o").addComponent<Idle>();
    // One untimed frame first, so that work done once for new components stays out of the figure.
    w.frame(1.0 / 60);
    for (auto _ : state) w.frame(1.0 / 60);
    // The rate is components times iterations per second, and kInvert turns it into seconds per
    // component: 1000 components in a 5 µs frame give 5e-9, printed as 5n.
    state.counters["ns_per_component"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

// Times the tweens alone: the clock is moved by hand and no world frame runs.
static void BM_AdvanceTweens(benchmark::State& state) {
    World w;
    engine::installEngineSystems(w);
    const int n = int(state.range(0));
    std::vector<Object*> objs;
    for (int i = 0; i < n; ++i) objs.push_back(&w.createObject("o"));
    // A length of 1e9 seconds means no tween finishes during the run, so each pass advances all n
    // of them.
    for (auto* o : objs) w.tweens.move(*o, {0, 0, 10}, 1e9f);
    for (auto _ : state) {
        w.clock.time += 1.0 / 60;
        w.tweens.advance();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AdvanceTweens)->Arg(10000);

static void BM_ResumeSequences(benchmark::State& state) {
    World w;
    engine::installEngineSystems(w);
    const int n = int(state.range(0));
    auto* holder = w.createObject("h").addComponent<Waiter>();
    for (int i = 0; i < n; ++i) holder->startSequence(holder->loop());
    for (auto _ : state) {
        // No world frame runs here to count frames, so the counter is moved by hand before each
        // resume.
        ++w.clock.frameCount;
        w.sequencer.resume();
    }
    // Makes the report give sequences resumed per second, not just passes.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeSequences)->Arg(10000);

static void BM_HandleRead(benchmark::State& state) {
    World w;
    engine::installEngineSystems(w);
    Ref<Object> r(&w.createObject("o"));
    // The result is unused; DoNotOptimize keeps the compiler from removing the read.
    for (auto _ : state) benchmark::DoNotOptimize(r.get());
}
BENCHMARK(BM_HandleRead);

static void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    Json objects = Json::array();
    for (int i = 0; i < 1000; ++i)
        objects.push_back({{"id", "o" + std::to_string(i)},
                           {"name", "Object" + std::to_string(i)},
                           {"position", {i * 0.1, 0, 2}},
                           {"rotation", {0, i % 360, 0}},
                           {"components", Json::array({{{"type", "Idle"}}})}});
    // The text is built once, before timing.
    const std::string text = Json{{"objects", objects}}.dump();
    World w;
    engine::installEngineSystems(w);
    // Parsing happens inside the timed loop, so the figure covers JSON parsing as well as building
    // the scene.
    for (auto _ : state) w.loadSceneFromJson("Big", Json::parse(text));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

// The state dump of a store holding many keys: --state at exit.
static void BM_StateDumpOfStoredKeys(benchmark::State& state) {
    // The process id keeps two benchmark runs at the same time out of one folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gd-bench-" + std::to_string(::getpid()));
    {
        // The world lives in an inner block so that it, and the store it holds, are gone before
        // the folder is removed.
        World w;
        engine::installEngineSystems(w);
        auto& store = w.system<engine::SettingsStore>();
        store.open(dir);
        // The keys are set before timing starts; the loop below measures the dump alone.
        for (int i = 0; i < state.range(0); ++i) store.setInt("key" + std::to_string(i), i);
        for (auto _ : state) benchmark::DoNotOptimize(w.dumpState());
        state.SetComplexityN(state.range(0));
    }
    std::filesystem::remove_all(dir);
}
// Complexity() fits a growth curve through the two sizes, using the N given by SetComplexityN, so
// a dump that stops scaling evenly with the number of keys shows up.
BENCHMARK(BM_StateDumpOfStoredKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
