/*
 * Tests how a canvas is scaled from a reference resolution to the real screen. The first test
 * calls the static formula directly with a table of screens and match factors; the second loads a
 * canvas and checks that the factor reaches the laid-out rectangles.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using engine::ui::CanvasScaler;

// The scale is (width ratio)^(1 - match) times (height ratio)^match. A 1080x1280 screen has ratios
// 1.5 and 1, so match 0.5 gives sqrt(1.5), about 1.22, and not the plain average 1.25.
TEST(CanvasScaler, ScaleBlendsWidthAndHeightRatiosLogarithmically) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Vec2 ref{720, 1280};
    const Case cases[] = {
        {{720, 1280}, 0, 1},        {{720, 1280}, 1, 1},      {{1440, 2560}, 0.5f, 2},
        {{1080, 1280}, 0, 1.5f},    {{1080, 1280}, 1, 1},     {{1080, 1280}, 0.5f, std::sqrt(1.5f)},
        {{1080, 2340}, 1, 2340.0f / 1280}, {{1080, 2340}, 0, 1.5f},
        {{720, 640}, 0.25f, std::pow(0.5f, 0.25f)},
        {{720, 1280}, -3, 1},       {{1080, 1280}, 7, 1},  // the factor is held to 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::scaleFor(c.screen, ref, c.match), c.scale, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScaler, CanvasUnitsFollowTheScreen) {
    uitest::UiWorld w;
    w.world.system<Screen>().size = {1080, 1920};
    w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0}],
        "children": [{"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}]}]}]})");
    w.ui().layout();
    auto* box = w.get<ui::RectTransform>("Box");
    ASSERT_NE(box, nullptr);
    // With match 0 only width counts: 1080 / 720 = 1.5, so 100 units become 150 pixels. The box
    // sits at the middle of the screen.
    EXPECT_NEAR(box->screenRect().size().x, 150, 1e-3);
    EXPECT_NEAR(box->screenRect().center().x, 540, 1e-3);
    EXPECT_NEAR(box->screenRect().center().y, 960, 1e-3);
}
