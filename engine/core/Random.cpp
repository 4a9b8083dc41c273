#include "engine/core/Random.h"

#include <utility>

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

// xoshiro256**: fast, and the same sequence on every platform.
uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    // Rejection keeps the draw uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return float(next() >> 40) / float((1u << 24) - 1);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
