/*
 * Checks the flight of reward diamonds, first one alone and then six sent off together by
 * EffectDiamond. Random values are predicted, not avoided: a copy of the world's generator makes
 * the same draws just before a take-off, which gives the exact start, delay and bend to expect.
 * Activating a diamond's object starts its flight; on arrival it reports the amount it carried
 * through its callback and deactivates itself. The tests move time forward by running frames of a
 * fixed length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/screens/DiamondFly.h"
#include "game/screens/EffectDiamond.h"
#include "support/EngineWorld.h"

namespace {

struct Flight {
    engine::Vec3 start;
    float delay;
    engine::Vec3 bend;
};

// The draws of one take-off, in the order the diamond makes them, on a copy of the
// world's generator.
Flight expectedFlight(engine::Random r, float amountPos, float originY, float timeStart, engine::Vec3 des) {
    // The generator came in by value, so these draws leave the world's own generator where it was.
    // Their order has to match the diamond's, since one draw out of place would change those after
    // it.
    Flight f;
    f.start = {r.range(-amountPos, amountPos), originY, 0};
    // Integer bounds select the integer draw, so the vertical scatter is a whole number.
    f.start.y += float(r.range(-50, 49));
    f.delay = r.range(0.2f, timeStart);
    const int c = r.range(200, 299);
    const int d = r.range(-1, 1);
    const int bendY = r.range(-100, 99);
    // The bend lies off the midpoint between start and target. With des.x -100, start.x 50 and c
    // 250, the midpoint is -25, and d of -1, 0 or 1 puts the bend at -275, -25 or 225.
    f.bend = {(des.x + f.start.x) / 2 + float(c * d), (des.y + f.start.y) / 2 + float(bendY), 0};
    return f;
}

struct FlyFixture {
    // The world has to be declared first, because members are initialised in this order and the
    // two objects are created in it.
    testsupport::EngineWorld world;
    engine::Object& parent = world.createObject("Diamonds");
    engine::Object& diamond = world.createObject("Diamond", &parent);
    DiamondFly* fly = nullptr;
    std::vector<int> arrivals;

    explicit FlyFixture(uint64_t seed) : world(seed) {
        // The object is switched off before the component is added, so the flight cannot begin
        // until the fields below are set and a test activates it.
        diamond.setActive(false);
        fly = diamond.addComponent<DiamondFly>();
        fly->des = {-100, 0, 0};
        fly->amountPos = 110;
        fly->pointOriginY = -500;
        fly->diamond = 33;
        fly->OnCompleteJump = [this](int v) { arrivals.push_back(v); };
    }
    void step() { world.frame(1.0 / 120.0); }
};

float distance(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b); }

}  // namespace

TEST(DiamondFly, TakesOffFromAScatteredPointAfterADrawnDelayAndCurvesThroughItsBend) {
    for (uint64_t seed : {1u, 2u, 3u, 17u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FlyFixture f(seed);
        // The prediction must come before the activation, which uses up the draws. The 0.8 is the
        // delay bound that a new DiamondFly starts with.
        const Flight want = expectedFlight(f.world.random, 110, -500, 0.8f, f.fly->des);
        f.diamond.setActive(true);
        EXPECT_NEAR(distance(f.diamond.localPosition(), want.start), 0, 1e-4);
        EXPECT_FLOAT_EQ(f.fly->timeStart, want.delay) << "the drawn delay replaces the bound";

        const double takeOff = f.world.clock.time + want.delay;
        float closestToBend = 1e9f;
        // The extra second past take-off bounds the loop, so a diamond that never lands fails the
        // check on arrivals.
        while (f.arrivals.empty() && f.world.clock.time < takeOff + 1) {
            f.step();
            const engine::Vec3 p = f.diamond.localPosition();
            // The small margin keeps a frame that falls right on the take-off from being judged as
            // waiting.
            if (f.world.clock.time < takeOff - 1e-3) {
                EXPECT_NEAR(distance(p, want.start), 0, 1e-4) << "waits";
            }
            EXPECT_EQ(p.z, 0) << "stays in the screen's plane";
            closestToBend = std::min(closestToBend, distance(p, want.bend));
        }
        ASSERT_EQ(f.arrivals, std::vector<int>{33}) << "reports what it carried, once";
        // Arrival is noticed on a frame, and 0.02 s leaves room for two frames of 1/120 s.
        EXPECT_NEAR(f.world.clock.time - takeOff, DiamondFly::kFlightSeconds, 0.02);
        EXPECT_NEAR(distance(f.diamond.localPosition(), f.fly->des), 0, 1e-3);
        EXPECT_FALSE(f.diamond.activeSelf()) << "hides on arrival";
        // The curve passes through its bend (frames sample it, so within a frame's travel).
        EXPECT_LT(closestToBend, 40.0f);
    }
}

TEST(DiamondFly, EachTakeOffDrawsAgainAndTheDelayBoundShrinksToTheLastDraw) {
    FlyFixture f(5);
    // The drawn delay overwrites timeStart, which is also the upper bound of the next draw. After
    // a draw of 0.6 the next one lies between 0.2 and 0.6, so the bound can shrink but not grow
    // again.
    float bound = 0.8f;
    for (int i = 0; i < 40; ++i) {
        const Flight want = expectedFlight(f.world.random, 110, -500, bound, f.fly->des);
        f.diamond.setActive(true);
        ASSERT_NEAR(distance(f.diamond.localPosition(), want.start), 0, 1e-4) << "take-off " << i;
        EXPECT_GE(f.fly->timeStart, 0.2f);
        EXPECT_LE(f.fly->timeStart, bound);
        EXPECT_GE(f.diamond.localPosition().x, -110);
        EXPECT_LE(f.diamond.localPosition().x, 110);
        // Adding 500 takes out the origin of -500 and leaves the scatter alone: a y of -523 gives
        // -23.
        const float dy = f.diamond.localPosition().y + 500;
        EXPECT_EQ(dy, std::round(dy));
        EXPECT_GE(dy, -50);
        EXPECT_LE(dy, 49);
        bound = f.fly->timeStart;
        while (f.diamond.activeSelf()) f.step();
    }
    EXPECT_EQ(f.arrivals.size(), 40u);
}

TEST(EffectDiamond, SendsAllSixWithTheirShareAndTheyLandInRandomOrder) {
    // The fixed seed gives the same delays on each run, which the check on the order at the end
    // relies on.
    testsupport::EngineWorld world(8);
    engine::Object& root = world.createObject("Diamonds");
    engine::Object& label = world.createObject("Prize");
    auto* effect = root.addComponent<EffectDiamond>();
    effect->textDiamond = &label;
    for (int i = 0; i < 6; ++i) {
        engine::Object& d = world.createObject("Diamond" + std::to_string(i), &root);
        d.setActive(false);
        auto* fly = d.addComponent<DiamondFly>();
        fly->des = {0, 400, 0};
        fly->amountPos = 100;
        effect->arrayDiamond.push_back(&d);
    }
    world.frame(1.0 / 60.0);
    effect->numPerDiamond = 166;
    effect->StartEffect();
    std::vector<int> landed;
    // Setting the callback after the start is early enough, since no frame has run yet and the
    // shortest delay is 0.2 s.
    effect->SetOnCompleteJump([&](int v) { landed.push_back(v); });
    EXPECT_FALSE(label.activeSelf()) << "the prize label hides as they take off";
    // Pairs sort by delay first, so after the sort the second members list the array indices in
    // order of take-off.
    std::vector<std::pair<float, int>> byDelay;
    for (int i = 0; i < 6; ++i) {
        engine::Object* d = effect->arrayDiamond[i].get();
        EXPECT_TRUE(d->activeSelf());
        EXPECT_EQ(d->getComponent<DiamondFly>()->diamond, 166);
        byDelay.push_back({d->getComponent<DiamondFly>()->timeStart, i});
    }
    // The limit of 120 frames is two seconds, enough for the longest delay of 0.8 s and the
    // flight.
    for (int frame = 0; frame < 120 && landed.size() < 6; ++frame) world.frame(1.0 / 60.0);
    // All six carry the same amount, so this proves the number of landings and their shares; the
    // order is judged from the delays below.
    EXPECT_EQ(landed, std::vector<int>(6, 166));
    std::sort(byDelay.begin(), byDelay.end());
    bool arrayOrder = true;
    for (int i = 0; i < 6; ++i) arrayOrder = arrayOrder && byDelay[i].second == i;
    EXPECT_FALSE(arrayOrder) << "the drawn delays, not the array, decide who lands first";
}
