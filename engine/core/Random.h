#pragma once
// The one seeded generator of the game. Ranges include both ends.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    uint64_t next();
    // Integer from a to b, both included (a > b swaps them).
    int range(int a, int b);
    // Real from a to b, both ends reachable.
    float range(float a, float b);
    // Real in [0, 1].
    float value();

private:
    uint64_t s_[4];
};

}  // namespace engine
