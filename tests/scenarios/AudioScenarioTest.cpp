/*
 * Runs the whole game headless with its demo bot, records the mix to a file and measures it. The
 * play helper gathers the process result, the loaded recording and the time the splash began; the
 * measuring functions turn samples into loudness per window, the longest quiet stretch and the
 * peak. One test demands sound without long gaps or clipping, the other complete silence with the
 * sound off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "scenarios/RunGame.h"
#include "support/EngineWorld.h"

// What a player hears over two minutes of the demo bot, read back from --audio-out.
namespace {

constexpr double kPlayFor = 120;
constexpr double kWindow = 0.05;        // seconds per loudness reading
constexpr double kSilentRms = 0.001;    // about -60 dBFS: nothing a player would hear
constexpr double kLongestQuiet = 2.0;   // seconds of silence a stretch may have
// The largest positive 16-bit sample divided by 32768. A clipped mix would sit at this value, so
// the peak has to stay strictly below it.
constexpr float kFullScale = 32767.0f / 32768.0f;

// After a failed run mix is null and splashAt keeps its -1, so tests check the exit code before
// touching either.
struct Heard {
    scenario::Run run;
    std::shared_ptr<engine::AudioClip> mix;
    double splashAt = -1;  // game time at which the splash scene started
};

// The game keeps its data under the "data" subfolder, so a test can put settings there before
// calling this.
Heard play(const scenario::TempDir& dir) {
    Heard h;
    h.run = scenario::runGame({"--headless", "--data-dir", dir.str("data"), "--autoplay", "--run-for",
                               std::to_string(kPlayFor), "--audio-out", dir.str("mix.wav"), "--log", dir.str("log.txt")});
    if (h.run.exitCode != 0) return h;
    h.mix = engine::AudioClip::load(dir.path() / "mix.wav", "mix");
    std::ifstream log(dir.path() / "log.txt");
    const std::string marker = "scene Splash at ";
    for (std::string line; std::getline(log, line);)
        if (auto at = line.find(marker); at != std::string::npos) {
            // Reads the number after the marker and ignores anything behind it. Only the first
            // match counts, as the loop ends here.
            h.splashAt = std::stod(line.substr(at + marker.size()));
            break;
        }
    return h;
}

// Loudness of each window, from `from` seconds on.
std::vector<double> rmsFrom(const engine::AudioClip& mix, double from) {
    const auto& s = mix.samples();
    // Samples per window: a rate of 48000 Hz, for instance, would give 2400.
    const size_t window = size_t(kWindow * mix.sampleRate());
    std::vector<double> out;
    // Start positions are unsigned, so from must not be negative. A last piece shorter than a
    // window is dropped, as it could not be compared fairly with the others.
    for (size_t a = size_t(from * mix.sampleRate()); a + window <= s.size(); a += window) {
        double sum = 0;
        for (size_t i = a; i < a + window; ++i) sum += double(s[i]) * s[i];
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

// The longest run of silent windows, in seconds, and where it starts.
std::pair<double, double> longestSilence(const std::vector<double>& rms, double from) {
    // For quiet, loud, quiet, quiet the run reaches 2 at i = 3, so bestAt = 3 + 1 - 2 = 2 and the
    // result is 0.1 s starting at from + 0.1 s. Of equally long stretches the first is reported.
    // With no readings the length is 0.
    size_t best = 0, bestAt = 0, run = 0;
    for (size_t i = 0; i < rms.size(); ++i) {
        run = rms[i] < kSilentRms ? run + 1 : 0;
        if (run > best) {
            best = run;
            bestAt = i + 1 - run;
        }
    }
    return {double(best) * kWindow, from + double(bestAt) * kWindow};
}

// Takes absolute values, so a swing to the negative side counts as much as a positive one.
float peak(const engine::AudioClip& mix) {
    float p = 0;
    for (float v : mix.samples()) p = std::max(p, std::abs(v));
    return p;
}

}  // namespace

TEST(AudioScenario, TwoMinutesOfPlayNeverFallSilentAndNeverClip) {
    scenario::TempDir dir;
    const Heard h = play(dir);
    ASSERT_EQ(h.run.exitCode, 0) << h.run.output;
    ASSERT_TRUE(h.mix);
    ASSERT_GE(h.splashAt, 0) << "the log names the start of the splash";
    EXPECT_NEAR(h.mix->length(), kPlayFor, 0.05);
    // Without this check, a bot stuck on an early screen could pass on the strength of that
    // screen's music alone.
    ASSERT_NE(h.run.output.find("Win Level_2"), std::string::npos)
        << "the run covers the splash, a heist level, the win screen and a runner level: " << h.run.output;

    // Skips everything before the splash and allows one second for its music to fade in, so the
    // start-up silence is not counted.
    const double from = h.splashAt + 1;
    const auto [quiet, at] = longestSilence(rmsFrom(*h.mix, from), from);
    EXPECT_LE(quiet, kLongestQuiet) << "silent for " << quiet << " s from " << at << " s of game time";
    EXPECT_LT(peak(*h.mix), kFullScale) << "the mix reaches full scale";
}

TEST(AudioScenario, WithTheSoundSwitchOffTheWholeRunIsSilent) {
    scenario::TempDir dir;
    {
        // The store writes the switch into the folder the game will read, and the block closes it
        // before the game starts.
        testsupport::EngineWorld world;
        engine::SettingsStore store(world, dir.path() / "data");
        store.setInt("Mute", 1);
        ASSERT_TRUE(store.flush());
    }
    const Heard h = play(dir);
    ASSERT_EQ(h.run.exitCode, 0) << h.run.output;
    ASSERT_TRUE(h.mix);
    // Proves that the recording covers the whole run; an empty file would also have a peak of
    // zero.
    EXPECT_NEAR(h.mix->length(), kPlayFor, 0.05);
    // Compared exactly and not against kSilentRms: with the switch off every sample has to be
    // zero, not just too quiet to hear.
    EXPECT_EQ(peak(*h.mix), 0.0f) << "something was heard with the sound off";
}
