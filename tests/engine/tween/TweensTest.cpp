/*
 * Tests tweens, which move objects or plain values over time as World::frame runs, and the paths
 * that some of them follow. A tween is started through w.tweens and set up by chained calls for
 * easing, delay and callbacks. It ends by completing, which calls onComplete, or by being killed
 * or losing its target, which does not. Path is also tested alone, by sampling it between 0 and 1.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {
// Turns seconds into whole frames, so 0.25 becomes 15. Rounding keeps a product that falls just
// under a whole number from losing a frame.
void run(World& w, double seconds) {
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) w.frame(1.0 / 60);
}
}  // namespace

TEST(Tweens, CompleteExactlyAtTheirEndWithOneCompletionStep) {
    World w;
    w.clock.lockstep = true;
    Object& o = w.createObject("o");
    int completed = 0, updates = 0;
    w.tweens.move(o, {0, 0, 10}, 0.5f).onUpdate([&] { ++updates; }).onComplete([&] { ++completed; });
    run(w, 0.25);
    // OutQuad gives 1 - (1 - 0.5)^2 = 0.75 at half time, which puts z near 7.5, between the two
    // bounds.
    EXPECT_GT(o.position().z, 5.0f) << "OutQuad by default: more than half way at half time";
    EXPECT_LT(o.position().z, 10.0f);
    run(w, 0.5);
    EXPECT_EQ(o.position(), Vec3(0, 0, 10));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.tweens.running(), 0u);
    // Half a second is about 30 frames; the loose bound avoids fixing the exact number of updates.
    EXPECT_GT(updates, 20);
}

TEST(Tweens, StoppingNeverCompletes) {
    World w;
    Object& a = w.createObject("a");
    Object& b = w.createObject("b");
    int completed = 0;
    TweenRef ta(&w.tweens.scaleAxis(a, 2, 8, 0.5f).onComplete([&] { ++completed; }));
    w.tweens.localMove(b, {1, 1, 1}, 0.5f).onComplete([&] { ++completed; });
    run(w, 0.1);
    // The result is the number of tweens stopped. The one on b is not counted and runs on until
    // killAll.
    EXPECT_EQ(w.tweens.kill(a), 1);
    EXPECT_FALSE(ta) << "a killed tween's handle reads empty";
    const float zAtKill = a.localScale().z;
    run(w, 0.1);
    EXPECT_EQ(a.localScale().z, zAtKill);
    w.tweens.killAll();
    run(w, 1);
    EXPECT_EQ(completed, 0);
    // By then b had run for 0.2 s of its 0.5 s, so it must have stopped short of its target.
    EXPECT_LT(b.localPosition().x, 1.0f);
}

TEST(Tweens, DestroyedTargetsEndTheirTweensSilently) {
    World w;
    Object& a = w.createObject("a");
    int completed = 0;
    w.tweens.move(a, {1, 0, 0}, 0.2f).onComplete([&] { ++completed; });
    w.destroy(a);
    run(w, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(w.tweens.running(), 0u);
}

TEST(Tweens, RotationsTurnTheShortWay) {
    World w;
    w.clock.lockstep = true;
    Object& o = w.createObject("o");
    o.setRotation(euler(0, 350, 0));
    // Going from 350 to 10 degrees is a turn of 20 through 0. Linear easing puts the half-way
    // point at exactly 0, where forward is +z.
    w.tweens.rotate(o, euler(0, 10, 0), 1).ease(Ease::Linear);
    run(w, 0.5);
    const Vec3 f = o.forward();
    EXPECT_NEAR(f.x, 0, 1e-3) << "half way from 350 to 10 is 0, not 180";
    EXPECT_GT(f.z, 0.99f);
}

TEST(Tweens, DelaysAndValueTweens) {
    World w;
    w.clock.lockstep = true;
    float v = -1;
    // There is no target object here. The tween waits 1 s and then runs for 2 s, so the 3.5 s of
    // frames below cover it fully. During the delay not even the start value 0 is passed on, so v
    // keeps its -1.
    w.tweens.value(nullptr, 0, 0.3f, 2, [&](float x) { v = x; }).delay(1);
    run(w, 0.5);
    EXPECT_EQ(v, -1) << "nothing happens during the delay";
    run(w, 3);
    EXPECT_FLOAT_EQ(v, 0.3f);
}

TEST(Paths, LinearPathsWalkThePointsAtConstantSpeed) {
    // Two legs of 10 units each make 20. A quarter of the way is 5 along the first leg, half is
    // the corner, and three quarters is 5 along the second.
    Path p({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, PathType::Linear);
    EXPECT_FLOAT_EQ(p.length(), 20);
    const Vec3 quarter = p.at(0.25f), mid = p.at(0.5f), late = p.at(0.75f);
    EXPECT_NEAR(quarter.z, 5, 1e-4);
    EXPECT_NEAR(mid.z, 10, 1e-4);
    EXPECT_NEAR(late.x, 5, 1e-4);
}

TEST(Paths, CatmullRomPassesThroughItsPoints) {
    const std::vector<Vec3> pts = {{0, 0, 0}, {0, 2.5f, 10}, {0, 2, 11.5f}, {3, 0, 14}};
    Path p(pts, PathType::CatmullRom, 20);
    EXPECT_EQ(p.at(0), pts[0]);
    EXPECT_EQ(p.at(1), pts[3]);
    // Some sample lands on each inner point.
    for (size_t k = 1; k + 1 < pts.size(); ++k) {
        // Finds the sample closest to the inner point. The points are about 16 units apart in
        // total, so 2000 steps average under 0.01 each, well below the 0.05 allowed.
        float best = 1e9f;
        for (int i = 0; i <= 2000; ++i) best = std::min(best, glm::length(p.at(float(i) / 2000) - pts[k]));
        EXPECT_LT(best, 0.05f) << "point " << k;
    }
}

TEST(Paths, PathTweenStartsFromTheCurrentPositionAndEndsOnTheLastPoint) {
    World w;
    w.clock.lockstep = true;
    Object& o = w.createObject("o");
    o.setPosition({0, 2, 0});
    bool done = false;
    // The list leaves out the start: the object's position, (0, 2, 0), becomes the first point of
    // the curve.
    w.tweens.path(o, {{0, 2.5f, 10}, {0, 2, 11.5f}}, 1, PathType::CatmullRom).ease(Ease::Linear).onComplete([&] {
        done = true;
    });
    run(w, 0.5);
    EXPECT_GT(o.position().z, 3);
    run(w, 0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.position(), Vec3(0, 2, 11.5f));
}
