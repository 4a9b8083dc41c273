/*
 * Gives the lane chooser a position and a set of keepouts, and checks that the one lane it returns
 * lies in an expected range.
 */
#include "game/autoplay/RunnerLanes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::Keepout;
using game::RunnerLanes;

TEST(RunnerLanes, HeadsForTheWayThroughAndStartsTurningAtOnce) {
    struct Case {
        const char* what;
        float x;
        std::vector<Keepout> keepouts;
        // Equal bounds ask for one exact lane, within 1e-4. A keepout lists its sideways range,
        // then its range along the course. With the gap at 2 to 4, the expected answer from x = 0
        // is 0.5: a first step towards it, not the gap itself.
        float lo, hi;  // the lane chosen lies in [lo, hi]
    };
    const Case cases[] = {
        {"an open course: straight on", 0, {}, 0, 0},
        {"a wide saw ahead, the left side walled off: over to the right", 0,
         {{-7, 7, 10, 11}, {-16, -7, 10, 11}}, 0.5f, 0.5f},
        {"a gap far ahead to the right: the turn starts now, not at the last moment", 0,
         {{-16, 2, 30, 31}, {4, 16, 30, 31}}, 0.5f, 0.5f},
        {"beside a mine, within its room: not stuck, and not into it", 1.3f, {{-1, 1, -1, 3}}, 1.3f, 2},
        {"a mine just ahead: out of its way to the nearer side", -0.5f, {{-1, 1, 3, 5}}, -1, -1},
    };
    for (const Case& c : cases) {
        RunnerLanes lanes;
        lanes.keepouts = c.keepouts;
        const float lane = lanes.choose(c.x, 0);
        EXPECT_GE(lane, c.lo - 1e-4f) << c.what << ": lane " << lane;
        EXPECT_LE(lane, c.hi + 1e-4f) << c.what << ": lane " << lane;
    }
}

}  // namespace
