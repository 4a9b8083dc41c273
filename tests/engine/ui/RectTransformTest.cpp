/*
 * Checks how a rectangle is worked out from anchors, pivot, position and size, first by calling
 * the layout rule directly on a given parent and then through a loaded canvas. The second route
 * adds nesting and scale, which separate the layout rectangle from the one on the screen.
 * Coordinates grow upwards from the bottom left.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineWorld.h"

using namespace engine;
using engine::ui::RectTransform;
using engine::ui::UiRect;

TEST(RectTransformLayout, AnchorsPivotPositionAndSizeFollowTheAnchoredRules) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        UiRect expected;
    };
    const UiRect parent{{0, 0}, {720, 1280}};
    // The size is the anchor span plus the size delta, and the pivot point is the matching point
    // of the anchor span plus the position. For "stretch with margins" that gives 720 - 40 = 680
    // by 1280 - 80 = 1200 about (360, 640), hence (20, 40) to (700, 1240).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{260, 590}, {460, 690}}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {200, 100}, {{270, 570}, {470, 670}}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {{20, 1200}, {120, 1250}}},
        {"bottom-right, pivot at its corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {{610, 10}, {710, 60}}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {{20, 40}, {700, 1240}}},
        {"bottom bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {{0, 30}, {720, 150}}},
        {"stretched, pivot off centre", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, {{5, 5}, {725, 1285}}},
    };
    testsupport::EngineWorld world;
    Object& o = world.createObject("Element");
    auto* rt = o.addComponent<RectTransform>();
    for (const Case& c : cases) {
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        const UiRect r = rt->layoutIn(parent);
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.name;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.name;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3) << c.name;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3) << c.name;
    }
}

TEST(RectTransformLayout, ChildrenNestInTheParentAndTakeItsScaleAboutItsPivot) {
    uitest::UiWorld w;
    w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "scale": [2, 2, 1], "components": [{"type": "RectTransform",
            "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}],
         "children": [{"name": "Corner", "components": [{"type": "RectTransform",
            "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [20, 10]}]}]}]}]})");
    w.ui().layout();
    auto* corner = w.get<RectTransform>("Corner");
    // Unscaled it would be (280..300, 190..200); the panel doubles about (100, 100).
    EXPECT_NEAR(corner->rect().min.x, 280, 1e-3);
    // The scale applies only to the screen rectangle: 100 + (280 - 100) * 2 = 460, and likewise
    // 100 + (190 - 100) * 2 = 280 for the lower edge.
    EXPECT_NEAR(corner->screenRect().min.x, 460, 1e-3);
    EXPECT_NEAR(corner->screenRect().max.x, 500, 1e-3);
    EXPECT_NEAR(corner->screenRect().min.y, 280, 1e-3);
    EXPECT_NEAR(corner->screenRect().max.y, 300, 1e-3);
    EXPECT_TRUE(corner->containsScreenPoint({490, 290}));
    // This point lies in the unscaled rectangle, so it shows that hit tests go by the scaled one.
    EXPECT_FALSE(corner->containsScreenPoint({290, 195}));
}
