// Cost of the software mix per frame while recording: sources playing at once.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/EngineSystems.h"

using namespace engine;

// Setup and cleanup stay outside the timed loop, so the figure is that of whole world frames with
// recording on.
static void BM_MixFrame(benchmark::State& state) {
    World w;
    engine::installEngineSystems(w);
    Audio& audio = w.system<Audio>();
    const auto file = std::filesystem::temp_directory_path() / "grabdash_bench_mix.wav";
    audio.startRecording(file);
    auto clip = std::make_shared<AudioClip>("tone", 22050, std::vector<float>(22050, 0.1f));
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = w.createObject("s").addComponent<AudioSource>();
        s->setClip(clip);
        // Looping keeps the load constant however many iterations the library chooses.
        s->setLoop(true);
        // Each source gets its own pitch: 0.5 for the first, 1.2 for the eighth, 3.6 for the
        // thirty-second.
        s->setPitch(0.5f + 0.1f * float(i));
        s->play();
    }
    for (auto _ : state) w.frame(1.0 / 60);
    audio.finishRecording();
    std::filesystem::remove(file);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(32);

BENCHMARK_MAIN();
