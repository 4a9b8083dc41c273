/*
 * Checks that shadows stay right when the renderer keeps a shadow map of things that stand still.
 * Each test lets a box over the ground settle for a few frames, then changes or moves something
 * and draws again. Two tests compare the ground's brightness below the old and new places with
 * bare ground; the last compares draw calls from frame to frame. The fixture holds a Scene, so
 * REQUIRE_GL must come before it is built.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"

using namespace engine;
using rendertest::Scene;

namespace {

// A box over the ground under a light straight down, drawn a few frames so that the
// shadow map of what stands still is made, then changed.
struct ShadowedBox {
    // Must stay first: the objects below are created in its world while the members are
    // initialised.
    Scene s;
    Object& light = s.world.createObject("Directional Light");
    Object& ground = s.world.createObject("Ground");
    Object& box = s.world.createObject("Box");
    MeshRenderer* boxMesh = box.addComponent<MeshRenderer>();

    ShadowedBox() {
        s.cameraObject.setPosition({0, 6, -6});
        s.cameraObject.setEuler({40, 0, 0});
        light.addComponent<Light>()->shadowStrength = 1;
        light.setEuler({90, 0, 0});
        ground.setLocalScale({20, 1, 20});
        ground.addComponent<MeshRenderer>()->shape = PrimitiveShape::Plane;
        box.setPosition({3, 2, 2});
        for (int i = 0; i < 3; ++i) s.draw();
    }
    // Whether the ground at (x, 0, z) is in shadow, against bare ground at (0, 0, 5).
    bool shaded(const Image& img, float x, float z) const {
        // The reference point is lit by the same light and has no box above it, so the comparison
        // does not depend on the absolute brightness of the ground.
        const Vec3 at = s.camera->worldToScreenPoint({x, 0, z}), bare = s.camera->worldToScreenPoint({0, 0, 5});
        const Vec4 a = img.at(int(at.x), 160 - int(at.y)), b = img.at(int(bare.x), 160 - int(bare.y));
        // Shadow counts from 15% darker; smaller differences across lit ground are let through.
        return a.x + a.y + a.z < (b.x + b.y + b.z) * 0.85f;
    }
};

TEST(ShadowCache, TheShadowFollowsWhatChangesAfterTheCastersStoodStill) {
    struct Case {
        const char* change;
        std::function<void(ShadowedBox&)> apply;
        bool underOld, underNew;  // shaded at (3, 2) and at (-3, 2)
    };
    const Case cases[] = {
        {"nothing", [](ShadowedBox&) {}, true, false},
        {"the box moved", [](ShadowedBox& b) { b.box.setPosition({-3, 2, 2}); }, false, true},
        {"the box moved and then stood", [](ShadowedBox& b) {
             b.box.setPosition({-3, 2, 2});
             // Two frames at the new place let the box stand still again, so the result must hold
             // for a map made anew as well as for a box still on the move.
             b.s.draw();
             b.s.draw();
         }, false, true},
        {"its parent moved", [](ShadowedBox& b) {
             Object& rig = b.s.world.createObject("Rig");
             b.box.setParent(&rig);
             b.s.draw();
             // The rig starts at the origin, so this carries the box from x = 3 to 3 - 6 = -3. The
             // box's own position is not touched, and the change has to be noticed through its
             // parent.
             rig.setPosition({-6, 0, 0});
         }, false, true},
        {"the box stops casting", [](ShadowedBox& b) { b.boxMesh->castShadows = false; }, false, false},
        {"the box hidden", [](ShadowedBox& b) { b.box.setActive(false); }, false, false},
        {"the light turned", [](ShadowedBox& b) { b.light.setEuler({60, 90, 0}); }, false,
         false},
    };
    for (const Case& c : cases) {
        REQUIRE_GL();
        ShadowedBox b;
        c.apply(b);
        // One frame after the change must already show it; a shadow that lags by a frame fails.
        const Image img = b.s.draw();
        EXPECT_EQ(b.shaded(img, 3, 2), c.underOld) << c.change << ": under the old place";
        EXPECT_EQ(b.shaded(img, -3, 2), c.underNew) << c.change << ": under the new place";
    }
}

TEST(ShadowCache, WhatMovesAndWhatStandsBothShadeTheGround) {
    struct Case {
        const char* what;
        Vec3 from, step;  // of the second box, moved every frame
    };
    const Case cases[] = {
        {"beside the standing one", {-3, 2, 2}, {0, 0, 0.05f}},
        {"far across the view", {-4, 2, 8}, {0.05f, 0, 0}},
        {"near the foot of the view", {-1.5f, 2, -2}, {0.05f, 0, 0}},
    };
    for (const Case& c : cases) {
        REQUIRE_GL();
        ShadowedBox b;
        Object& mover = b.s.world.createObject("Mover");
        mover.addComponent<MeshRenderer>();
        mover.setPosition(c.from);
        for (int i = 0; i < 20; ++i) {
            mover.setPosition(mover.position() + c.step);
            b.s.draw();
        }
        // The twenty-first step: with 0.05 m each, the box has moved 1.05 m from where it started
        // and is still moving in the frame that is judged.
        mover.setPosition(mover.position() + c.step);
        const Image img = b.s.draw();
        const Vec3 at = mover.position();
        EXPECT_TRUE(b.shaded(img, 3, 2)) << c.what << ": under the standing box";
        EXPECT_TRUE(b.shaded(img, at.x, at.z)) << c.what << ": under the moving box";
        // The box reaches 0.5 m from its centre, so 1.2 m away is 0.7 m clear of its shadow.
        EXPECT_FALSE(b.shaded(img, at.x, at.z - 1.2f)) << c.what << ": a step in front of the moving box";
        // After 1.05 m the trailing edge of the shadow is 0.55 m past the start, so shade left
        // there would come from an outdated map.
        EXPECT_FALSE(b.shaded(img, c.from.x, c.from.z)) << c.what << ": where the moving box was";
    }
}

TEST(ShadowCache, ACasterThatSkipsAFrameNowAndThenLeavesTheStillMapAlone) {
    // Physics steps 50 times a second and frames come 60 times: what it moves stands
    // still in one frame of six.
    REQUIRE_GL();
    ShadowedBox b;
    Object& mover = b.s.world.createObject("Mover");
    mover.addComponent<MeshRenderer>();
    mover.setPosition({-3, 2, 2});
    std::vector<int> calls;
    for (int i = 0; i < 30; ++i) {
        // Five moves and then a pause, repeated. The pause must not make the renderer treat the
        // box as standing still.
        if (i % 6 != 5) mover.setPosition(mover.position() + Vec3(0, 0, 0.02f));
        b.s.draw();
        // The first six frames, one whole cycle, are left out so that the mover's arrival does not
        // count. The other 24 cover four cycles.
        if (i >= 6) calls.push_back(b.s.renderer.drawCalls());
    }
    // Redrawing the still map would add calls in some frames, so equal counts show that it was
    // left alone. Adding 6 turns the index back into the frame number.
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i], calls[0]) << "frame " << i + 6;
}

}  // namespace
