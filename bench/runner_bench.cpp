// Costs of a runner level headless (logic and physics, nothing drawn): one frame of the
// long course in a late round with every rival, 50 mines and bullets in flight, and a
// whole level played by the demo bot.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/EngineSystems.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameManager.h"
#include "game/runner/Bullet.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Mine.h"
#include "game/runner/Player.h"

namespace {

// A world with content and a game manager (without its boot) in `round`.
struct RunnerWorld {
    engine::World world{7};
    GameManager* gm = nullptr;
    explicit RunnerWorld(int round) {
        engine::installEngineSystems(world);
        world.setContent(std::make_shared<engine::Content>(engine::Content::defaultRoot()));
        world.clock.lockstep = true;
        engine::Object& g = world.createObject("GameManager");
        world.dontDestroyOnLoad(g);
        gm = g.addComponent<GameManager>();
        gm->setEnabled(false);
        gm->currentLevel = 5;
        gm->currentRound = round;
    }
    void load(const std::string& scene) {
        world.loadSceneNow(scene);
        world.frame(1.0 / 60);
    }
    int bulletsInFlight() const {
        int n = 0;
        for (Bullet* b : world.findComponents<Bullet>()) n += b->target ? 1 : 0;
        return n;
    }
};

}  // namespace

static void BM_RunnerLevel5Frame(benchmark::State& state) {
    RunnerWorld rw(9);  // an odd round past the cap: 50 mines
    rw.load("Level_5");
    GreenLightRedLight::Instance->StartLevel();
    int mines = 0;
    for (Mine* m : rw.world.findComponents<Mine>()) mines += m->object().activeSelf() ? 1 : 0;
    long long frames = 0;
    for (auto _ : state) {
        // Keep about eight bullets chasing rivals; a fresh course when too few are left.
        if (frames % 30 == 0) {
            state.PauseTiming();
            auto& runners = GreenLightRedLight::Instance->listPlayers;
            if (runners.size() < 12 || GreenLightRedLight::PlayState() != GameState::Running) {
                rw.gm->gameState = GameState::Start;
                rw.load("Level_5");
                GreenLightRedLight::Instance->StartLevel();
            }
            auto& list = GreenLightRedLight::Instance->listPlayers;
            for (size_t i = 1; i < list.size() && rw.bulletsInFlight() < 8; i += 3)
                if (list[i]) list[i]->GetGun();
            state.ResumeTiming();
        }
        rw.world.frame(1.0 / 60);
        ++frames;
    }
    state.counters["rivals"] = double(GreenLightRedLight::Instance->listPlayers.size());
    state.counters["mines"] = mines;
    state.counters["bullets"] = rw.bulletsInFlight();
}
BENCHMARK(BM_RunnerLevel5Frame)->Unit(benchmark::kMillisecond);

// Wall time of a whole level played by the bot, per minute of game time.
static void BM_RunnerLevelPlayedThrough(benchmark::State& state) {
    const char* scene = state.range(0) == 2 ? "Level_2" : "Level_5";
    double wall = 0, game = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunnerWorld rw(int(state.range(1)));
        game::Autoplay::install(rw.world);
        rw.world.loadSceneNow(scene);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double t0 = rw.world.clock.time;
        while (rw.world.activeSceneName() == scene && rw.world.clock.time - t0 < 120) rw.world.frame(1.0 / 60);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += rw.world.clock.time - t0;
    }
    state.counters["wall_s_per_game_min"] = wall / (game / 60);
}
BENCHMARK(BM_RunnerLevelPlayedThrough)->Args({2, 0})->Args({5, 3})->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
