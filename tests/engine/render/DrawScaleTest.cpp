#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawScale.h"

using engine::DrawScale;

namespace {

constexpr double kFrame = DrawScale::kBudget;

// Runs `seconds` of frames that each take `frameTime`; the lowest ratio seen.
double run(DrawScale& scale, double frameTime, double seconds) {
    double lowest = scale.ratio();
    for (double t = 0; t < seconds; t += frameTime) {
        scale.frame(frameTime);
        lowest = std::min(lowest, scale.ratio());
    }
    return lowest;
}

}  // namespace

TEST(DrawScale, StepsDownWhenFramesRunOverNeverBelowTheFloorAndBackUpWithRoom) {
    struct Case {
        const char* what;
        double target;
        double slowFrame;
        double lowest;
    };
    const Case cases[] = {
        {"a ratio-3 phone at 15 fps", 3, 1.0 / 15, 1.5},
        {"a ratio-3 phone a little over", 3, 1.0 / 45, 1.5},
        {"a ratio-2 screen far over", 2, 1.0 / 5, 1.5},
        {"a plain screen is never raised or lowered", 1, 1.0 / 10, 1},
        {"a ratio-1.25 screen stays at its own", 1.25, 1.0 / 10, 1.25},
    };
    for (const Case& c : cases) {
        DrawScale scale;
        scale.setTarget(c.target);
        EXPECT_EQ(run(scale, kFrame, 5), c.target) << c.what << ": frames on budget keep the screen's ratio";
        EXPECT_EQ(run(scale, c.slowFrame, 20), c.lowest) << c.what;
        EXPECT_EQ(scale.ratio(), c.lowest) << c.what;
        run(scale, kFrame, 60);
        EXPECT_EQ(scale.ratio(), c.target) << c.what << ": a minute with room gives the screen's ratio back";
    }
}

TEST(DrawScale, FramesOverTheBudgetTakeAwayPixelsInProportionOnEighths) {
    // One judgement of 20 frames: the pixels (the ratio squared) shrink as the frame
    // time is over its budget, rounded down to an eighth.
    struct Case {
        double over;
        double ratio;
    };
    const Case cases[] = {{1.2, 3}, {1.3, 2.625}, {2, 2}, {4, 1.5}};
    for (const Case& c : cases) {
        DrawScale scale;
        scale.setTarget(3);
        for (int i = 0; i < 20; ++i) scale.frame(c.over * kFrame);
        EXPECT_EQ(scale.ratio(), c.ratio) << c.over << " times the budget";
    }
}

TEST(DrawScale, AHiddenTabsLongPauseIsNoSlowFrame) {
    DrawScale scale;
    scale.setTarget(3);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(scale.frame(2.0));
    EXPECT_EQ(scale.ratio(), 3);
}

TEST(DrawScale, AStepUpThatRunsOverAgainIsRetriedLater) {
    // Frames keep to the budget at 2 or less and run over above it.
    DrawScale scale;
    scale.setTarget(3);
    int ups = 0;
    double t = 0;
    for (; t < 120; t += kFrame) {
        const double before = scale.ratio();
        scale.frame(scale.ratio() > 2 ? 1.0 / 30 : kFrame);
        if (scale.ratio() > before) ++ups;
    }
    EXPECT_GE(scale.ratio(), 2);
    EXPECT_LE(scale.ratio(), 2.25);
    // Up to 2 in three steps, then tries at 2.25 after 4, 8, 16, 32, 32 s: a handful in
    // two minutes, not one every 2 s.
    EXPECT_GE(ups, 5);
    EXPECT_LE(ups, 9);
}

TEST(DrawScale, ANewTargetStartsAfresh) {
    DrawScale scale;
    scale.setTarget(3);
    run(scale, 1.0 / 15, 10);
    ASSERT_EQ(scale.ratio(), 1.5);
    scale.setTarget(2);
    EXPECT_EQ(scale.ratio(), 2);
    EXPECT_EQ(scale.floor(), 1.5);
}
