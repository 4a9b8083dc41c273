/*
 * Checks how a fixed-shape picture is fitted into a window and how window points map back to it.
 * The scale is the smaller of the two side ratios, and the space left over is split evenly into
 * two bars.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"

using engine::Letterbox;
using engine::Vec2;

TEST(Letterbox, TheGameKeepsItsShapeInAnyWindow) {
    struct Case {
        Vec2 window;
        float scale;
        Vec2 offset;
    };
    const Vec2 screen{720, 1280};
    // For 1920x1080 the ratios are 2.667 and 0.84375. The smaller makes the picture 607.5 wide,
    // leaving (1920 - 607.5) / 2 = 656.25 on each side.
    const Case cases[] = {
        {{720, 1280}, 1, {0, 0}},                // its own size
        {{1080, 1920}, 1.5f, {0, 0}},            // larger, same shape
        {{1920, 1080}, 0.84375f, {656.25f, 0}},  // landscape: bars left and right
        {{720, 1600}, 1, {0, 160}},              // taller: bars above and below
        {{400, 400}, 0.3125f, {87.5f, 0}},
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::fit(c.window, screen);
        EXPECT_FLOAT_EQ(b.scale, c.scale) << c.window.x << "x" << c.window.y;
        EXPECT_FLOAT_EQ(b.offset.x, c.offset.x) << c.window.x << "x" << c.window.y;
        EXPECT_FLOAT_EQ(b.offset.y, c.offset.y) << c.window.x << "x" << c.window.y;
        // The picture's corners are the screen's corners; a bar is off the screen.
        const Vec2 topLeft = b.toScreen(c.offset, screen);
        EXPECT_NEAR(topLeft.x, 0, 1e-3) << c.window.x << "x" << c.window.y;
        // Window y runs down and screen y runs up, so the window's top is 1280.
        EXPECT_NEAR(topLeft.y, 1280, 1e-3) << c.window.x << "x" << c.window.y;
        const Vec2 bottomRight = b.toScreen(c.window - c.offset, screen);
        EXPECT_NEAR(bottomRight.x, 720, 1e-3) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(bottomRight.y, 0, 1e-3) << c.window.x << "x" << c.window.y;
        if (c.offset.x > 0) {
            // Points in a bar are not clamped to the edge, so callers can tell them from the
            // picture.
            EXPECT_LT(b.toScreen({c.offset.x / 2, c.window.y / 2}, screen).x, 0);
        }
        if (c.offset.y > 0) {
            EXPECT_GT(b.toScreen({c.window.x / 2, c.offset.y / 2}, screen).y, 1280);
        }
    }
}
