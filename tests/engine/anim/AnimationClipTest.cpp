/*
 * Builds one-track rotation clips from JSON and compares two routes to a pose: the track's own
 * sampleRotation() and euler() applied to sample(). The cases vary the keys, and both routes are
 * asked for the same times, first on a 1/60 s grid and then at the key times.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/anim/AnimationClip.h"

using namespace engine;

namespace {

// Compares bytes because == on floats takes -0 and +0 as equal, and that difference is part of
// what is tested.
bool sameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

// The turns a rotation track holds ready give exactly what converting each sample gives,
// signed zeros included (a -0 key turns into +0 between keys, never between segments).
TEST(AnimationClip, ReadyRotationsAreExactlyTheConvertedSamples) {
    struct Case {
        const char* name;
        const char* keys;
    };
    const Case cases[] = {
        {"one key", R"([[0, [10, -20, 5]]])"},
        {"still", R"([[0, [0, 90, 0]], [1, [0, 90, 0]]])"},
        {"negative zeros", R"([[0, [-0.0, -0.0, 3]], [0.5, [-0.0, 0, 3]], [1, [0, -0.0, -0.0]]])"},
        {"one axis moves", R"([[0, [0, 0, -1]], [1, [0, 0, 1]], [2, [0, 0, -1]]])"},
        {"every axis moves", R"([[0, [-30, 400, 12]], [0.3, [45, -10, 0]], [1.7, [720, 5, -90]]])"},
        {"keys at one time", R"([[0, [0, 0, 0]], [0.5, [0, 10, 0]], [0.5, [20, 10, 0]], [1, [20, 10, 0]]])"},
        {"late first key", R"([[0.4, [5, 5, 5]], [0.8, [5, 6, 5]]])"},
    };
    for (const Case& c : cases) {
        const Json clipJson = {{"length", 2}, {"tracks", {{{"path", "A"}, {"property", "rotation"},
                                                             {"keys", Json::parse(c.keys)}}}}};
        const auto clip = AnimationClip::fromJson(clipJson, c.name, "test");
        const AnimTrack& track = clip->tracks.at(0);
        // Runs from -0.083 s to 2.167 s, so times before the first key and past the end of the 2 s
        // clip are sampled too.
        for (int i = -5; i <= 130; ++i) {
            const float t = float(i) / 60.0f;
            EXPECT_TRUE(sameBits(track.sampleRotation(t), euler(track.sample(t)))) << c.name << " at " << t;
        }
        for (const auto& key : track.keys)
            EXPECT_TRUE(sameBits(track.sampleRotation(key.time), euler(track.sample(key.time))))
                << c.name << " at the key at " << key.time;
    }
}

}  // namespace
