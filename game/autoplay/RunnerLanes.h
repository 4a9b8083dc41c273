#pragma once
// Where the runner bot heads: the course ahead seen from above as a grid of rows and
// lanes, each hazard a rectangle the runner's middle keeps out of, and the way through
// that goes farthest with the fewest turns.
#include <vector>

namespace game {

// A stretch of the course, x from x0 to x1 and z from z0 to z1, where the runner's middle
// touches a hazard.
struct Keepout {
    float x0, x1, z0, z1;
};

struct RunnerLanes {
    // Lanes are this far apart; rows are as far apart as the runner needs, turned, to
    // move over by one lane (it turns at most 45 degrees; a little less allows for the
    // steering catching up).
    static constexpr float kLane = 0.5f;
    static constexpr float kRow = kLane / 0.85f;
    static constexpr int kRows = 90;
    // The course's usable half-width.
    static constexpr float kHalfWidth = 16;
    // Room kept round every keepout; one the runner is already within that room of only
    // counts by itself, so that the way out is still found.
    static constexpr float kMargin = 0.5f;

    std::vector<Keepout> keepouts;
    // The room kept: where no way keeps it, a way that only just misses will do.
    float margin = kMargin;

    struct Way {
        float x;     // the next row's lane on the best way on
        bool clear;  // that way gets past every keepout, to the horizon
    };
    // The best way on from (x, z): through, when there is one, else the one that goes
    // farthest.
    Way way(float x, float z) const;
    // The x to head for from (x, z).
    float choose(float x, float z) const { return way(x, z).x; }
};

}  // namespace game
