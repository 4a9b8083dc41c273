/*
 * Tweens are started on objects or plain values, frames are run for a given time, and the tests
 * look at where things stand midway and at the end. Completion, stopping and destroyed targets are
 * checked through callbacks that count and through the number of tweens still running. Paths are
 * also sampled directly, without a world. Midway values are compared with a tolerance, while end
 * values mostly have to match exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {
// The frame count is rounded, not cut off, so a product that lands just under a whole number does
// not lose a frame. For example, 0.25 s is 15 frames.
void run(World& w, double seconds) {
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) w.frame(1.0 / 60);
}
}  // namespace

TEST(Tweens, CompleteExactlyAtTheirEndWithOneCompletionStep) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    Object& o = w.createObject("o");
    int completed = 0, updates = 0;
    w.tweens.move(o, {0, 0, 10}, 0.5f).onUpdate([&] { ++updates; }).onComplete([&] { ++completed; });
    run(w, 0.25);
    // At half time OutQuad has covered 0.75 of the way, so z is about 7.5.
    EXPECT_GT(o.position().z, 5.0f) << "OutQuad by default: more than half way at half time";
    EXPECT_LT(o.position().z, 10.0f);
    run(w, 0.5);
    EXPECT_EQ(o.position(), Vec3(0, 0, 10));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.tweens.running(), 0u);
    // The tween lasts 30 frames, so more than 20 updates shows a call on about every frame without
    // fixing the exact number.
    EXPECT_GT(updates, 20);
}

TEST(Tweens, StoppingNeverCompletes) {
    testsupport::EngineWorld w;
    Object& a = w.createObject("a");
    Object& b = w.createObject("b");
    int completed = 0;
    // The chained calls return the tween itself, so its address can be put in a handle. The handle
    // is what may still be asked after the kill.
    TweenRef ta(&w.tweens.scaleAxis(a, 2, 8, 0.5f).onComplete([&] { ++completed; }));
    w.tweens.localMove(b, {1, 1, 1}, 0.5f).onComplete([&] { ++completed; });
    run(w, 0.1);
    // The result is the number of tweens stopped; the one on b goes on until killAll.
    EXPECT_EQ(w.tweens.kill(a), 1);
    EXPECT_FALSE(ta) << "a killed tween's handle reads empty";
    const float zAtKill = a.localScale().z;
    run(w, 0.1);
    EXPECT_EQ(a.localScale().z, zAtKill);
    w.tweens.killAll();
    run(w, 1);
    EXPECT_EQ(completed, 0);
    // The move on b was stopped after about 0.2 of its 0.5 s, so it must stay short of its end.
    EXPECT_LT(b.localPosition().x, 1.0f);
}

TEST(Tweens, DestroyedTargetsEndTheirTweensSilently) {
    testsupport::EngineWorld w;
    Object& a = w.createObject("a");
    int completed = 0;
    w.tweens.move(a, {1, 0, 0}, 0.2f).onComplete([&] { ++completed; });
    // Destroyed before any frame has run, the target must take its tween along without a
    // completion call.
    w.destroy(a);
    run(w, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(w.tweens.running(), 0u);
}

TEST(Tweens, RotationsTurnTheShortWay) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    Object& o = w.createObject("o");
    o.setRotation(euler(0, 350, 0));
    w.tweens.rotate(o, euler(0, 10, 0), 1).ease(Ease::Linear);
    run(w, 0.5);
    const Vec3 f = o.forward();
    EXPECT_NEAR(f.x, 0, 1e-3) << "half way from 350 to 10 is 0, not 180";
    // Halfway round the long way the object would face backwards, where x is 0 as well, so only z
    // tells the two apart.
    EXPECT_GT(f.z, 0.99f);
}

TEST(Tweens, DelaysAndValueTweens) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    float v = -1;
    // With a null target the tween belongs to no object. The -1 in v also shows that not even the
    // start value 0 is written during the delay.
    w.tweens.value(nullptr, 0, 0.3f, 2, [&](float x) { v = x; }).delay(1);
    run(w, 0.5);
    EXPECT_EQ(v, -1) << "nothing happens during the delay";
    run(w, 3);
    EXPECT_FLOAT_EQ(v, 0.3f);
}

TEST(Paths, LinearPathsWalkThePointsAtConstantSpeed) {
    Path p({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, PathType::Linear);
    EXPECT_FLOAT_EQ(p.length(), 20);
    // Fractions are of length, not of point count: 0.25 of 20 is 5 along the first leg, 0.5 is the
    // corner, and 0.75 is 5 along the second leg.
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
        // The fraction at which an inner point is reached depends on the curve's length, so the
        // nearest of 2001 samples is taken. They lie about 0.01 apart, well within the 0.05
        // allowed.
        float best = 1e9f;
        for (int i = 0; i <= 2000; ++i) best = std::min(best, glm::length(p.at(float(i) / 2000) - pts[k]));
        EXPECT_LT(best, 0.05f) << "point " << k;
    }
}

TEST(Paths, PathTweenStartsFromTheCurrentPositionAndEndsOnTheLastPoint) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    Object& o = w.createObject("o");
    o.setPosition({0, 2, 0});
    bool done = false;
    // Only two points are given; the object's position at the start, (0, 2, 0), serves as the
    // first point of the path.
    w.tweens.path(o, {{0, 2.5f, 10}, {0, 2, 11.5f}}, 1, PathType::CatmullRom).ease(Ease::Linear).onComplete([&] {
        done = true;
    });
    run(w, 0.5);
    EXPECT_GT(o.position().z, 3);
    run(w, 0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.position(), Vec3(0, 2, 11.5f));
}

TEST(Easing, EveryTweenFollowsItsCurveOvershootIncluded) {
    // The standard formulas, evaluated in double precision apart from this code.
    struct Case {
        Ease ease;
        const char* name;
        float at[5];  // eased fraction at 0.1, 0.25, 0.5, 0.75 and 0.9 of the tween
    };
    const Case cases[] = {
        {Ease::Linear, "Linear", {0.100000, 0.250000, 0.500000, 0.750000, 0.900000}},
        {Ease::InSine, "InSine", {0.012312, 0.076120, 0.292893, 0.617317, 0.843566}},
        {Ease::OutSine, "OutSine", {0.156434, 0.382683, 0.707107, 0.923880, 0.987688}},
        {Ease::InOutSine, "InOutSine", {0.024472, 0.146447, 0.500000, 0.853553, 0.975528}},
        {Ease::InQuad, "InQuad", {0.010000, 0.062500, 0.250000, 0.562500, 0.810000}},
        {Ease::OutQuad, "OutQuad", {0.190000, 0.437500, 0.750000, 0.937500, 0.990000}},
        {Ease::InOutQuad, "InOutQuad", {0.020000, 0.125000, 0.500000, 0.875000, 0.980000}},
        {Ease::InCubic, "InCubic", {0.001000, 0.015625, 0.125000, 0.421875, 0.729000}},
        {Ease::OutCubic, "OutCubic", {0.271000, 0.578125, 0.875000, 0.984375, 0.999000}},
        {Ease::InOutCubic, "InOutCubic", {0.004000, 0.062500, 0.500000, 0.937500, 0.996000}},
        {Ease::InQuart, "InQuart", {0.000100, 0.003906, 0.062500, 0.316406, 0.656100}},
        {Ease::OutQuart, "OutQuart", {0.343900, 0.683594, 0.937500, 0.996094, 0.999900}},
        {Ease::InOutQuart, "InOutQuart", {0.000800, 0.031250, 0.500000, 0.968750, 0.999200}},
        {Ease::InExpo, "InExpo", {0.001953, 0.005524, 0.031250, 0.176777, 0.500000}},
        {Ease::OutExpo, "OutExpo", {0.500000, 0.823223, 0.968750, 0.994476, 0.998047}},
        {Ease::InOutExpo, "InOutExpo", {0.001953, 0.015625, 0.500000, 0.984375, 0.998047}},
        {Ease::InBack, "InBack", {-0.014314, -0.064137, -0.087698, 0.182590, 0.591172}},
        {Ease::OutBack, "OutBack", {0.408828, 0.817410, 1.087697, 1.064137, 1.014314}},
        {Ease::InOutBack, "InOutBack", {-0.037519, -0.099682, 0.500000, 1.099682, 1.037519}},
        {Ease::InElastic, "InElastic", {0.001953, -0.005524, -0.015625, 0.088388, -0.250000}},
        {Ease::OutElastic, "OutElastic", {1.250000, 0.911612, 1.015625, 1.005524, 0.998047}},
        {Ease::InBounce, "InBounce", {0.011875, 0.027344, 0.234375, 0.527344, 0.924375}},
        {Ease::OutBounce, "OutBounce", {0.075625, 0.472656, 0.765625, 0.972656, 0.988125}},
    };
    // These are the fractions of the table times 60, so 0.1 is frame 6 and 0.75 is frame 45. The
    // two lists have to be changed together.
    const int frames[5] = {6, 15, 30, 45, 54};  // of a 1 s tween at 60 frames per second
    for (const Case& c : cases) {
        testsupport::EngineWorld w;
        w.clock.lockstep = true;
        Object& moved = w.createObject("moved");
        Object& axis = w.createObject("axis");
        Object& turned = w.createObject("turned");
        float value = 0;
        // Four kinds of tween share one curve, so one that held its fraction between 0 and 1 would
        // stand out. With OutBack at half time the fraction is 1.087697: the value should be about
        // 4.175, past its end of 4, and z about 10.877.
        w.tweens.value(nullptr, 2, 4, 1, [&](float v) { value = v; }).ease(c.ease);
        w.tweens.move(moved, {0, 0, 10}, 1).ease(c.ease);
        w.tweens.localMoveAxis(axis, 0, -10, 1).ease(c.ease);
        w.tweens.localRotate(turned, euler(0, 40, 0), 1).ease(c.ease);
        int frame = 0;
        for (int k = 0; k < 5; ++k) {
            // The frame count carries over from one sample to the next, so each pass runs only the
            // frames still needed.
            while (frame < frames[k]) {
                w.frame(1.0 / 60);
                ++frame;
            }
            const float e = c.at[k];
            const std::string where = std::string(c.name) + " at frame " + std::to_string(frame);
            EXPECT_NEAR(value, 2 + 2 * e, 2e-4) << where;
            EXPECT_NEAR(moved.position().z, 10 * e, 1e-3) << where;
            EXPECT_NEAR(axis.localPosition().x, -10 * e, 1e-3) << where;
            const Vec3 f = turned.forward();
            // The turn is about the vertical axis, so the angle can be read from the forward
            // vector. The largest expected here is 40 * 1.25 = 50 degrees, far from where atan2
            // wraps at 180.
            EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 40 * e, 0.02) << where;
        }
        w.frame(1.0 / 60);
        while (w.tweens.running() > 0) w.frame(1.0 / 60);
        EXPECT_EQ(value, 4) << c.name << " ends exactly on its end value";
        EXPECT_EQ(moved.position(), Vec3(0, 0, 10)) << c.name;
    }
}

TEST(Easing, OvershootingPathsGoOnPastTheirEndAndComeBack) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    Object& o = w.createObject("o");
    float farthest = 0;
    // The path starts at the object's place at the origin, so it is 10 long and an overshoot of a
    // tenth reaches z 11. The farthest point is kept during the updates because the end position
    // no longer shows it.
    w.tweens.path(o, {{0, 0, 4}, {0, 0, 10}}, 1, PathType::Linear).ease(Ease::OutBack).onUpdate([&] {
        farthest = std::max(farthest, o.position().z);
    });
    run(w, 1.1);
    EXPECT_NEAR(farthest, 10 * 1.1f, 0.05) << "OutBack overshoots by about a tenth";
    EXPECT_EQ(o.position(), Vec3(0, 0, 10));
    const Path p({{0, 0, 0}, {0, 0, 4}, {3, 0, 4}}, PathType::CatmullRom);
    // Beyond either end the fraction is still measured in path length: 1.1 goes on for a tenth of
    // the length in the direction of the last segment, here along x.
    EXPECT_NEAR(p.at(1.1f).x, 3 + 0.1f * p.length(), 1e-4) << "past the end along the last segment";
    EXPECT_NEAR(p.at(-0.1f).z, -0.1f * p.length(), 1e-4) << "before the start along the first one";
}
