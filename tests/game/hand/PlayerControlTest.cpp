/*
 * Covers the hand from aiming through throw, sweep, take and wall flight to the start and the run
 * to the door. Most tests call ready(), which skips the slide-in, then either tap() a real throw
 * or set the aim point and flags by hand and call one step of the chain directly. The Anchor
 * reports a hit once per arming, and the hand's handler then decides between taking, letting go
 * and flying. A throw that ends has to clear isThrowing, since the hand ignores presses while it
 * is set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Effect.h"
#include "tests/game/hand/HandFixture.h"

using engine::Vec3;

namespace {

// Measured from world +z towards +x, so a turn to the right is positive and straight ahead is 0.
float yawDegrees(const engine::Object& o) {
    const Vec3 f = o.forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

// Positive is up. The forward vector has length 1, so its y is the sine of the tilt: 0.5 gives 30
// degrees.
float pitchUpDegrees(const engine::Object& o) {
    const Vec3 f = o.forward();
    return std::asin(f.y) * engine::kRad2Deg;
}

// Compares by straight distance, so small errors on several axes add up against the one tolerance,
// and a distance equal to `tol` fails.
void expectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what) {
    EXPECT_LT(glm::length(a - b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

TEST(PlayerControlAim, LimitsEachAngleByTheTwoRules) {
    struct Case {
        float in, out;
    };
    // The table pins both ranges and their edges: between 45 and 180 the result is 45, between 180
    // and 315 it is -45, and below -45 it is -45. The edges 45, 180, 315 and -45 come back
    // unchanged, and so does 400, which lies outside both ranges.
    const Case cases[] = {{0, 0},     {44, 44},   {45, 45},     {46, 45},   {179, 45},   {180, 180},
                          {181, -45}, {314, -45}, {315, 315},   {330, 330}, {-45, -45},  {-46, -45},
                          {-195, -45}, {400, 400}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PlayerControl::ClampAim(c.in), c.out) << "angle " << c.in;
}

TEST(PlayerControlAim, DragTurnsTheHandWithinItsLimits) {
    struct Case {
        float dragRight;
        float yaw;
    };
    // At 0.15 degrees a pixel, 300 px gives 45 degrees. A drag of -1000 px is -150 degrees and
    // stops at -45, while -2200 px is -330 degrees, the same heading as 30.
    const Case cases[] = {{0, 0}, {300, 45}, {1300, 45}, {-1000, -45}, {-1300, 45}, {-2200, 30}};
    for (const Case& c : cases) {
        // A new fixture for each row, so that a drag starts from an unturned hand.
        HandFixture f;
        f.ready();
        f.input().press({1000, 400});
        f.step();
        f.hand->OnPointerDown();
        f.input().move({1000 + c.dragRight, 400});
        f.step();
        EXPECT_NEAR(yawDegrees(f.hand->object()), c.yaw, 1e-3) << "drag of " << c.dragRight << " px";
        EXPECT_TRUE(f.crossHair->activeSelf());
    }
}

TEST(PlayerControlAim, DragUpTiltsUpAndTheRayMissSetsTheAimTenAhead) {
    HandFixture f;
    f.ready();
    f.input().press({360, 400});
    f.step();
    f.hand->OnPointerDown();
    f.input().move({360, 600});  // 200 px up: 30 degrees up
    f.step();
    EXPECT_NEAR(pitchUpDegrees(f.hand->object()), 30, 1e-3);
    // Read after the turn, because the ray origin is a child of the hand and tilts with it.
    // Nothing stands in the way here, so the aim point has to lie 10 along that tilted ray.
    const Vec3 from = f.hand->pointRay->position();
    expectNear(f.hand->pointAim, from + 10.0f * f.hand->pointRay->forward(), 1e-4f, "aim point on a miss");
    EXPECT_EQ(f.hand->line->getPosition(1), f.hand->pointAim);
}

TEST(PlayerControlAim, InputIsGatedByPlayStateCaptureAndThrow) {
    struct Case {
        const char* what;
        GameState state;
        bool caught, throwing;
    };
    const Case cases[] = {{"not running", GameState::Start, false, false},
                          {"caught", GameState::Running, true, false},
                          {"throwing", GameState::Running, false, true}};
    // Here the gate is shut before the press, so neither the pressed flag nor the cross hair may
    // come on.
    for (const Case& c : cases) {
        HandFixture f;
        f.ready();
        f.gm->gameState = c.state;
        f.level->isCatched = c.caught;
        f.hand->isThrowing = c.throwing;
        f.hand->OnPointerDown();
        EXPECT_FALSE(f.hand->isPressed) << c.what;
        EXPECT_FALSE(f.crossHair->activeSelf()) << c.what;
    }
}

TEST(PlayerControlThrow, RopeGrowsToTwiceTheAimDistanceAndAMissRetractsAndChecks) {
    HandFixture f;
    f.ready();
    // The rope's tip sits at 0.5 on its local z, so a z scale of 8 puts the tip 0.5 * 8 = 4 ahead,
    // exactly on this aim point. That is why the scale peaks at twice the distance.
    f.hand->pointAim = f.rope->position() + Vec3(0, 0, 4);
    f.hand->isPressed = true;  // a release with no aiming frame since the press
    f.hand->OnPointerUp();
    EXPECT_TRUE(f.hand->isThrowing);
    float longest = 0;
    for (int i = 0; i < 60; ++i) {
        f.step();
        // The peak is recorded over the steps, because the rope is already shrinking again by the
        // time the throw is over.
        longest = std::max(longest, f.rope->localScale().z);
    }
    EXPECT_NEAR(longest, 8, 1e-3);
    f.run(0.5);
    EXPECT_FALSE(f.hand->isThrowing);
    EXPECT_FALSE(f.rope->parent()->activeSelf()) << "the rope assembly hides after the miss";
    EXPECT_NEAR(f.rope->localScale().z, 0, 1e-4);
}

TEST(PlayerControlThrow, PoweredFistFliesHalfAgainBeyondTheAim) {
    HandFixture f;
    f.ready();
    // With the hand at the world's origin the aim is exactly 10 away, so half again beyond it is z
    // = 15.
    f.hand->object().setLocalPosition({0, 0, 0});
    f.hand->typeHand = TypeHand::IronMan;
    f.hand->pointAim = {0, 0, 10};
    f.hand->isPressed = true;
    f.hand->OnPointerUp();
    Vec3 farthest(0);
    for (int i = 0; i < 60; ++i) {
        f.step();
        // Keeps the whole position at the largest z, so a fist that drifts sideways or in height
        // fails the comparison too.
        if (f.fist->position().z > farthest.z) farthest = f.fist->position();
    }
    expectNear(farthest, {0, 0, 15}, 1e-3f, "the fist's farthest point");
    f.run(0.6);
    expectNear(f.fist->localPosition(), f.hand->originHand, 1e-4f, "the fist back home");
    EXPECT_FALSE(f.hand->isThrowing);
}

TEST(PlayerControlThrow, AModelWithoutRopeOrFistDropsTheThrowAndStaysPlayable) {
    for (const TypeHand type : {TypeHand::Normal, TypeHand::IronMan}) {
        HandFixture f;
        f.ready();
        f.hand->typeHand = type;
        // Both parts are removed for both variants, the rope that the normal hand throws and the
        // fist that the powered one throws. The throw must still clear isThrowing.
        f.hand->spiderRope = nullptr;
        f.hand->jointHand = nullptr;
        f.hand->pointAim = {0, 1.5f, 6};
        f.hand->isPressed = true;
        f.hand->OnPointerUp();
        f.run(0.5);
        EXPECT_FALSE(f.hand->isThrowing) << "variant " << int(type) << ": the hand would ignore every later press";
    }
}

TEST(AnchorSweep, OwnColliderMetFirstReportsNothing) {
    struct Case {
        const char* what;
        Vec3 ownCenter;
        bool reports;
    };
    // The own centre moves with the node. At z = 2 an offset of -1 puts the sphere at 0.7 to 1.3,
    // ahead of the gem's near face at 1.2, so the sweep meets its own collider first. An offset of
    // -3 puts it around z = -1, off the path from 0 to 2.
    const Case cases[] = {{"own collider in the path", {0, 0, -1}, false},
                          {"own collider behind", {0, 0, -3}, true}};
    for (const Case& c : cases) {
        HandFixture f;
        engine::Object& node = f.world.createObject("Probe");
        node.layer = HandFixture::kItemLayer;  // its own collider is in its mask
        auto* probe = node.addComponent<Anchor>();
        probe->layerMask = engine::LayerMask::of({HandFixture::kItemLayer});
        auto* own = node.addComponent<engine::SphereCollider>();
        own->radius = 0.3f;
        own->center = c.ownCenter;
        f.addTakeItem("Gem", {0, 0, 1.5f});
        int impacts = 0;
        probe->onImpact = [&] { ++impacts; };
        f.step();
        node.setPosition({0, 0, 2});
        // The sweep covers the way between two steps, so the whole move from 0 to 2 is checked at
        // once even though the node ends beyond the gem.
        f.step();
        EXPECT_EQ(impacts, c.reports ? 1 : 0) << c.what;
        EXPECT_EQ(probe->hasItem, c.reports) << c.what;
    }
}

TEST(AnchorSweep, ReportsOncePerArming) {
    HandFixture f;
    engine::Object& node = f.world.createObject("Probe");
    auto* probe = node.addComponent<Anchor>();
    probe->layerMask = engine::LayerMask::of({HandFixture::kItemLayer});
    Item* first = f.addTakeItem("Gem", {0, 0, 2});
    f.addTakeItem("Gem", {0, 0, 4});
    f.addTakeItem("Gem", {0, 0, 6});
    int impacts = 0;
    probe->onImpact = [&] { ++impacts; };
    f.step();
    // Half steps are exact in floating point, so the last position is exactly 5. The probe passes
    // the gems at 2 and 4, and only the first may count.
    for (float z = 0.5f; z <= 5; z += 0.5f) {
        node.setPosition({0, 0, z});
        f.step();
    }
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(probe->target.get(), first);
    // Turning the anchor off and on arms it again and clears hasItem. From 5 to 7 it meets just
    // the gem at 6, which gives the second impact.
    probe->setEnabled(false);
    probe->setEnabled(true);  // armed again where it stands
    EXPECT_FALSE(probe->hasItem);
    node.setPosition({0, 0, 7});
    f.step();
    EXPECT_EQ(impacts, 2);
}

TEST(PlayerControlTake, ItemArrivesHalfASecondAfterTheHitAndCountsOnce) {
    for (TypeHand variant : {TypeHand::Normal, TypeHand::IronMan}) {
        HandFixture f;
        Item* gem = f.addTakeItem("Gem", {0, 1.5f, 4});
        Item* spare = f.addTakeItem("Gem", {3, 1.5f, 20});
        // Two are needed and the spare stands off the aim line, so one take leaves the count at 1
        // with the level undecided. A second report of the same gem would bring it to 0.
        f.addTarget("Gem", 2, {gem, spare});
        f.ready();
        f.hand->typeHand = variant;
        if (variant == TypeHand::IronMan) {
            f.anchor->pointAnchor = f.fist;
            // Has to be installed before watchImpacts, which wraps whichever handler it finds at
            // that moment.
            f.anchor->onImpact = [&] { f.hand->OnRopeImpactIronMan(); };
        }
        double hitAt = -1;
        f.watchImpacts(&hitAt, nullptr);
        f.tap();
        double goneAt = -1;
        bool rode = false;
        for (int i = 0; i < 120 && goneAt < 0; ++i) {
            f.step();
            // Noted during the flight, because the drag model hangs on the anchor only while it is
            // being brought back.
            if (gem->itemDrag->parent() == &f.anchor->object()) rode = true;
            if (!gem->object().activeSelf()) goneAt = f.world.clock.time;
        }
        const int v = int(variant);
        ASSERT_GT(hitAt, 0) << "variant " << v;
        // Both times are read from a clock that moves in steps, so the half second is matched with
        // a little slack.
        EXPECT_NEAR(goneAt - hitAt, 0.5, 0.02) << "variant " << v;
        EXPECT_TRUE(rode) << "the drag model rides back, variant " << v;
        EXPECT_EQ(f.level->currentCondition->listTargetItem[0].numNeed, 1) << "one report, variant " << v;
        EXPECT_FALSE(f.hand->isThrowing);
        EXPECT_FALSE(f.hand->target);
        EXPECT_FALSE(f.anchor->target);
    }
}

TEST(PlayerControlTake, ThanosFadesInPlaceAndXmanBurnsBelow) {
    for (TypeHand variant : {TypeHand::Thanos, TypeHand::Xman}) {
        HandFixture f;
        f.hand->fireEffect.name = "FireEffect";
        Item* gem = f.addTakeItem("Gem", {0, 1.5f, 4});
        f.addTarget("Gem", 1, {gem});
        f.ready();
        f.hand->typeHand = variant;
        int impacts = 0;
        f.watchImpacts(nullptr, &impacts);
        f.tap();
        while (impacts == 0 && f.world.clock.time < 3) f.step();
        ASSERT_EQ(impacts, 1);
        engine::Object* drag = gem->itemDrag.get();
        // These two variants leave the model under the item, unlike the rope and fist takes, which
        // hang it on the anchor.
        EXPECT_EQ(drag->parent(), &gem->object()) << "the drag model stays where the item stood";
        if (variant == TypeHand::Thanos) {
            EXPECT_TRUE(drag->activeSelf());
            // A quarter of a second after the hit the fade is still under way, so the alpha must
            // be strictly between its two ends.
            f.run(0.25);
            const float alpha = drag->getComponent<engine::MeshRenderer>()->sharedMaterial()->color().w;
            EXPECT_GT(alpha, 0.01f);
            EXPECT_LT(alpha, 0.99f);
        } else {
            EXPECT_FALSE(drag->activeSelf()) << "burnt at the hit";
            std::vector<engine::Effect*> fires;
            for (engine::Effect* e : f.world.findComponents<engine::Effect>())
                if (e->kind == engine::EffectKind::Fire) fires.push_back(e);  // not the take's burst
            ASSERT_EQ(fires.size(), 1u);
            // The item's box is 0.6 high, so 0.3 below its centre is its underside: from y = 1.5
            // down to 1.2.
            expectNear(fires[0]->object().position(), gem->object().position() - Vec3(0, 0.3f, 0), 1e-4f, "fire");
        }
        f.run(0.5);
        EXPECT_FALSE(gem->object().activeSelf());
        // GameOver is also the state after a loss, so it shows that the level is decided; the win
        // follows from the one needed gem having been taken.
        EXPECT_EQ(f.gm->gameState, GameState::GameOver) << "the only target taken wins";
    }
}

TEST(PlayerControlImpact, SceneryHitRetractsAndChecksOnce) {
    HandFixture f(TypeGame::Thief, true);
    f.addScenery({0, 1.5f, 5});
    f.ready();
    f.tap();
    int impacts = 0;
    // Can be attached after the tap, because tap() ends with the release and takes no step after
    // it, so the rope has not moved yet.
    f.watchImpacts(nullptr, &impacts);
    while (impacts == 0 && f.world.clock.time < 3) f.step();
    ASSERT_EQ(impacts, 1);
    f.run(0.6);
    EXPECT_EQ(f.counting->wins, 1) << "one outcome check";
    EXPECT_FALSE(f.hand->isThrowing);
    EXPECT_NEAR(f.rope->localScale().z, 0, 1e-4);
    EXPECT_FALSE(f.rope->parent()->activeSelf());
}

TEST(PlayerControlImpact, FixedItemLetsGoLikeScenery) {
    HandFixture f;
    Item* statue = f.addTakeItem("Statue", {0, 1.5f, 5});
    // The statue is on a layer the rope hits and is even a listed target, but this type keeps it
    // from being taken, so the needed number must stay at 1.
    statue->typeItem = TypeItem::None;
    f.addTarget("Statue", 1, {statue});
    f.ready();
    f.tap();
    f.run(1.5);
    EXPECT_TRUE(statue->object().activeSelf()) << "stays where it is";
    EXPECT_FALSE(statue->itemDrag->activeSelf());
    EXPECT_FALSE(f.hand->isThrowing);
    EXPECT_FALSE(f.anchor->target);
    EXPECT_EQ(f.level->currentCondition->listTargetItem[0].numNeed, 1);
}

// One flight and the positions the hand must have on the way. The times in `at` have to ascend,
// since the test walks the list once from front to back.
struct FlightCase {
    const char* what;
    bool byFist;
    bool breakable;
    float pointY;
    std::vector<std::pair<double, Vec3>> at;  // time after the hit, hand position
};

TEST(PlayerControlFlight, PathsToSolidAndBreakableWalls) {
    const FlightCase cases[] = {
        {"solid by rope", false, false, 2, {{1.0, {0, 2, 11.5f}}}},
        {"solid by fist", true, false, 2, {{1.0, {0, 2, 11.5f}}}},
        {"breakable by rope", false, true, 0, {{0.5, {0, 2, 5}}, {0.8, {0, 0, 8}}}},
        {"breakable by fist", true, true, 0, {{0.5, {0, 2, 5}}, {0.8, {0, 0, 9.5f}}}},
    };
    for (const FlightCase& c : cases) {
        HandFixture f;
        Item* wall = f.addWall({0, 3, 10}, c.pointY, c.breakable);
        f.ready();
        // From (0, 1, 0) to the aim point (0, 3, 10) the halfway point is (0, 2, 5), which is
        // where the breakable rows expect the hand at 0.5 s. The walls' pointY is the height of
        // the end point: 2 for the solid rows, 0 for the breakable ones.
        f.hand->object().setPosition({0, 1, 0});
        f.hand->object().setRotation(engine::euler(-10, 0, 0));
        f.hand->pointAim = {0, 3, 10};
        // These fields are set by hand to stand for a finished hit, so the flight can be called
        // directly without a throw.
        f.hand->isThrowing = true;
        f.hand->target = wall;
        f.anchor->target = wall;
        const double t0 = f.world.clock.time;
        if (c.byFist)
            f.hand->FlyToItemHandIron();
        else
            f.hand->FlyToItem();
        EXPECT_EQ(f.camera->parent(), &f.hand->object()) << c.what << ": camera rides along";
        float nearestBend = 1e9f;
        size_t next = 0;
        while (next < c.at.size()) {
            f.step();
            nearestBend = std::min(nearestBend, glm::length(f.hand->object().position() - Vec3(0, 2.5f, 10)));
            // The small allowance keeps rounding in the summed clock from pushing a check one step
            // late.
            if (f.world.clock.time - t0 >= c.at[next].first - 1e-6) {
                expectNear(f.hand->object().position(), c.at[next].second, 1e-3f,
                           std::string(c.what) + " at " + std::to_string(c.at[next].first) + " s");
                ++next;
            }
        }
        // One more step after the last listed time lets the work done on arrival finish before it
        // is checked.
        f.step();
        EXPECT_EQ(f.camera->parent(), nullptr) << c.what << ": camera left behind";
        EXPECT_FALSE(f.hand->isThrowing) << c.what;
        EXPECT_FALSE(f.hand->target) << c.what;
        // A breakable wall ends the flight in a loss: the thief is caught and the wall's body,
        // kinematic until then, is handed over to gravity. A solid wall lets play go on.
        if (c.breakable) {
            EXPECT_TRUE(f.level->isCatched) << c.what;
            EXPECT_EQ(f.gm->gameState, GameState::GameOver) << c.what << ": lost";
            auto* body = wall->object().getComponent<engine::Rigidbody>();
            EXPECT_FALSE(body->isKinematic) << c.what << ": the wall falls";
            EXPECT_TRUE(body->useGravity) << c.what;
        } else {
            EXPECT_LT(nearestBend, 0.05f) << c.what << ": through (0, 2.5, 10)";
            expectNear(f.hand->pointAim, {0, 2, 11.5f}, 1e-3f, std::string(c.what) + ": aim at the hand");
            EXPECT_EQ(f.gm->gameState, GameState::Running) << c.what << ": not decided";
            // The hand started 10 degrees up, from euler(-10, 0, 0), so a rope flight must still
            // show 10 and a fist flight 0.
            const float pitch = pitchUpDegrees(f.hand->object());
            if (c.byFist)
                EXPECT_NEAR(pitch, 0, 1e-3) << c.what << ": the fist flight levels the hand";
            else
                EXPECT_NEAR(pitch, 10, 1e-3) << c.what << ": the rope flight keeps the aim";
        }
    }
}

TEST(PlayerControlStart, SlideInGatesInputUntilInPlace) {
    HandFixture f;
    f.step();  // scene start steps back
    EXPECT_NEAR(f.hand->object().localPosition().z, -3, 1e-5);
    EXPECT_FALSE(f.rope->parent()->activeSelf());
    f.hand->StartGame();
    // The slide is still running at 0.3 s and done by 0.45 s, so the two presses fall on either
    // side of its end.
    f.run(0.3);
    f.hand->OnPointerDown();
    EXPECT_FALSE(f.hand->isPressed) << "during the slide-in";
    f.run(0.15);
    EXPECT_EQ(f.gm->gameState, GameState::Running);
    expectNear(f.hand->object().localPosition(), f.hand->origin, 1e-4f, "in place");
    f.hand->OnPointerDown();
    EXPECT_TRUE(f.hand->isPressed) << "right after it";
}

TEST(PlayerControlStart, RunToDoorGoesThreeFurtherWithTheCamera) {
    HandFixture f(TypeGame::Run);
    f.ready();
    const float z0 = f.hand->object().position().z;
    f.hand->RunToDoor();
    f.run(1.5);
    EXPECT_EQ(f.camera->parent(), &f.hand->object());
    // At 3.1 s in all the run is over, yet the camera stays a child of the hand, unlike after a
    // wall flight, which leaves it behind.
    f.run(1.6);
    EXPECT_NEAR(f.hand->object().position().z, z0 + 3, 1e-4);
    EXPECT_EQ(f.camera->parent(), &f.hand->object());
}

}  // namespace
