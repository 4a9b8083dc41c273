/*
 * Checks two trigger devices, a launch pad that throws mission items and an alarm beam that loses
 * the level, and how a rope tip behaves when it sweeps through either. Some tests call
 * onTriggerEnter directly to get exact numbers; others move bodies and let the physics step find
 * the contact. In the sweep tests the tip leaps far in one move, so whatever stands between its
 * two positions has to be met in order along the way.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/tween/Tweens.h"
#include "game/hand/Anchor.h"
#include "game/heist/JumpPlane.h"
#include "game/heist/Radar.h"
#include "tests/game/heist/HeistFixture.h"

namespace {

// Clears tiny leftovers from rotation and solving, so a failure prints 0 instead of a stray small
// number. It works on its own copy of the vector.
engine::Vec3 near0(engine::Vec3 v) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(v[i]) < 1e-4f) v[i] = 0;
    return v;
}

// A pad at the world's origin with a trigger box and an animator. Bodies made by body() also start
// at the origin, on the pad, unless a test moves them.
struct PadFixture : HeistFixture {
    engine::Object* pad = nullptr;
    JumpPlane* jump = nullptr;

    PadFixture() {
        pad = &world.createObject("JumpPad");
        auto* box = pad->addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        jump = pad->addComponent<JumpPlane>();
        jump->mAnimator = pad->addComponent<engine::Animator>();
    }
    // A body lying on the pad; with `item` it is a mission item.
    engine::Object& body(bool item, float mass = 1) {
        engine::Object& o = world.createObject(item ? "Gem" : "Crate");
        if (item) o.addComponent<Item>()->nameItem = "Gem";
        o.addComponent<engine::SphereCollider>();
        auto* rb = o.addComponent<engine::Rigidbody>();
        rb->mass = mass;
        return o;
    }
};

TEST(LaunchPad, ImpulseIsSevenTimesForwardPlusUpWhateverTheItemWasDoing) {
    struct Case {
        engine::Vec3 padEuler;
        engine::Vec3 velocityBefore;
        float mass;
        engine::Vec3 impulse;
    };
    // The impulse is divided by the mass: (0, 7, 7) on a mass of 2 gives (0, 3.5, 3.5). A yaw of
    // 90 degrees turns forward to +x, hence (7, 7, 0). The earlier velocity must leave no trace in
    // the result.
    const Case cases[] = {
        {{0, 0, 0}, {3, -5, 2}, 1, {0, 7, 7}},
        {{0, 0, 0}, {0, 0, 0}, 2, {0, 7, 7}},
        {{0, 90, 0}, {-1, 4, 0}, 1, {7, 7, 0}},
        {{0, 180, 0}, {0, -9, 9}, 1, {0, 7, -7}},
    };
    for (const Case& c : cases) {
        PadFixture f;
        f.pad->setEuler(c.padEuler);
        engine::Object& gem = f.body(true, c.mass);
        f.step();
        auto* rb = gem.getComponent<engine::Rigidbody>();
        // Set after the step, so the body enters the call with exactly this velocity, whatever the
        // step did to it.
        rb->setVelocity(c.velocityBefore);
        f.jump->onTriggerEnter(*gem.getComponent<engine::SphereCollider>());
        const engine::Vec3 v = near0(rb->velocity());
        const engine::Vec3 want = c.impulse / c.mass;
        EXPECT_NEAR(glm::distance(v, want), 0, 1e-3)
            << "pad yaw " << c.padEuler.y << ", mass " << c.mass << ": got " << v.x << "," << v.y << "," << v.z;
    }
    EXPECT_NEAR(glm::distance(JumpPlane::LaunchImpulse({0, 0, 1}), engine::Vec3(0, 7, 7)), 0, 1e-6);
}

TEST(LaunchPad, BodiesThatAreNotItemsOnlyRunThePadsAnimation) {
    PadFixture f;
    engine::Object& crate = f.body(false);
    f.step();
    auto* rb = crate.getComponent<engine::Rigidbody>();
    rb->setVelocity({1, 0, 0});
    // A crate carries no Item, so its velocity has to come through unchanged.
    f.jump->onTriggerEnter(*crate.getComponent<engine::SphereCollider>());
    EXPECT_NEAR(glm::distance(rb->velocity(), engine::Vec3(1, 0, 0)), 0, 1e-4);
    EXPECT_TRUE(f.jump->mAnimator->getBool("Jump")) << "the trigger is set";
}

TEST(LaunchPad, AnItemFallingOntoThePadFliesForwardAndUp) {
    PadFixture f;
    f.pad->getComponent<engine::BoxCollider>()->size = {2, 0.4f, 2};
    engine::Object& gem = f.body(true);
    gem.setPosition({0, 1, 0});
    f.gm->gameState = GameState::Running;
    float top = 0;
    for (int i = 0; i < 90; ++i) {
        f.step();
        // The gem starts at height 1, so a top above 1.5 cannot come from the fall and needs a
        // push upwards.
        top = std::max(top, gem.position().y);
    }
    EXPECT_GT(gem.position().z, 3) << "thrown forward";
    EXPECT_GT(top, 1.5f) << "and up";
}

// The hand here is a plain object with a sphere collider and no player control, so what happens to
// it comes from the beam and the tweens alone.
struct AlarmFixture : HeistFixture {
    Radar* radar = nullptr;
    engine::Object* beam = nullptr;
    engine::Object* hand = nullptr;

    AlarmFixture() {
        beam = &world.createObject("Radar");
        beam->addComponent<engine::BoxCollider>()->isTrigger = true;
        radar = beam->addComponent<Radar>();
        radar->mAnimator = beam->addComponent<engine::Animator>();
        hand = &world.createObject("Hand");
        hand->addComponent<engine::SphereCollider>();
        step();
        gm->gameState = GameState::Running;
    }
};

TEST(Alarm, FirstContactCatchesTheThiefStopsEveryTweenAndLoses) {
    AlarmFixture f;
    bool completed = false;
    f.world.tweens.move(*f.hand, {0, 1.5f, 10}, 1).onComplete([&] { completed = true; });
    // A second tween, given nullptr where the other one has an object, so the zero count below
    // covers more than the hand's own movement.
    f.world.tweens.value(nullptr, 0, 1, 1, [](float) {});
    f.run(0.1);
    const engine::Vec3 where = f.hand->position();

    // Capturing starts right before the contact, so the counted lines come from the contact
    // itself.
    engine::LogCapture log;
    f.radar->onTriggerEnter(*f.hand->getComponent<engine::SphereCollider>());
    EXPECT_TRUE(f.level->isCatched);
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
    EXPECT_FALSE(f.radar->mAnimator->enabled()) << "the beam freezes";
    EXPECT_EQ(f.world.tweens.running(), 0u);
    EXPECT_TRUE(log.contains("Hand")) << "the name of what walked in";
    EXPECT_EQ(log.count("AAAAAAAAAAAAA"), 1) << "Lose is called directly";
    // Longer than the one-second move, so a tween that was still alive would have completed by
    // now.
    f.run(1.2);
    EXPECT_FALSE(completed) << "stopped tweens never complete";
    EXPECT_NEAR(glm::distance(f.hand->position(), where), 0, 1e-5) << "the hand stops where it was";
    EXPECT_EQ(f.gm->currentLevel, 1) << "a lost level is not advanced";
}

TEST(Alarm, AKinematicHandWalkingIntoTheBeamLosesThroughPhysics) {
    AlarmFixture f;
    f.beam->setPosition({0, 1.5f, 5});
    f.beam->getComponent<engine::BoxCollider>()->size = {4, 0.2f, 0.2f};
    auto* rb = f.hand->addComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    f.hand->setPosition({0, 1.5f, 0});
    f.world.tweens.move(*f.hand, {0, 1.5f, 10}, 1);
    engine::LogCapture log;
    f.run(1);
    EXPECT_TRUE(f.level->isCatched);
    // The full move would end at z = 10, so a hand still short of 6 was stopped by the beam at 5.
    EXPECT_LT(f.hand->position().z, 6) << "stopped at the beam";
    EXPECT_EQ(log.count("AAAAAAAAAAAAA"), 1);
}

// A rope tip: the catch point with its collider and kinematic body, as the hand models have.
struct Tip {
    engine::Object* node = nullptr;
    Anchor* anchor = nullptr;
    int impacts = 0;

    explicit Tip(engine::World& world) {
        node = &world.createObject("mang_nhen");
        // Layer 9 is not in the mask below, so the tip's own sphere cannot be what its sweep
        // meets.
        node->layer = 9;
        node->addComponent<engine::SphereCollider>()->radius = 0.12f;
        node->addComponent<engine::Rigidbody>()->isKinematic = true;
        anchor = node->addComponent<Anchor>();
        anchor->layerMask = engine::LayerMask::of({0, 8});
        // The handler keeps a pointer to this Tip, so the Tip must not be copied or moved and has
        // to live through the last step that can hit something.
        anchor->onImpact = [this] { ++impacts; };
    }
    // Rests a moment, then leaps to (0, 0, z) within one physics step, sweeping all
    // between.
    void leapTo(HeistFixture& f, float z) {
        f.run(0.05);
        node->setPosition({0, 0, z});
        f.run(0.05);
    }
};

// A thin beam across the tip's way at z = 5.
void beamAcrossTheWay(AlarmFixture& f) {
    // At 0.06 thick the beam spans z = 4.97 to 5.03, so a tip leaping from 0 to 9 or 12 overlaps
    // it at neither end. Only the way between can trip it.
    f.beam->setPosition({0, 0, 5});
    f.beam->getComponent<engine::BoxCollider>()->size = {4, 0.06f, 0.06f};
}

// A mission item at (0, 0, z) on the layer the tip catches.
Item& gemAt(engine::World& world, float z) {
    // The world owns the object; the caller gets a reference to its Item for comparing with what
    // the tip caught.
    engine::Object& gem = world.createObject("Gem");
    gem.layer = 8;
    gem.setPosition({0, 0, z});
    Item* item = gem.addComponent<Item>();
    item->nameItem = "Gem";
    gem.addComponent<engine::BoxCollider>();
    return *item;
}

TEST(Alarm, ARopeTipThatCrossesTheBeamInOneStepTripsItOnce) {
    struct Case {
        const char* what;
        float endZ;
    };
    const Case cases[] = {{"through and beyond", 12}, {"ending inside the beam", 5}};
    for (const Case& c : cases) {
        AlarmFixture f;
        beamAcrossTheWay(f);
        Tip tip(f.world);
        f.run(0.05);
        engine::LogCapture log;
        // Written out instead of using leapTo, so that the log capture can start between the rest
        // and the leap.
        tip.node->setPosition({0, 0, c.endZ});
        f.run(0.1);
        EXPECT_TRUE(f.level->isCatched) << c.what;
        EXPECT_EQ(log.count("AAAAAAAAAAAAA"), 1) << c.what << ": one loss";
        EXPECT_EQ(tip.impacts, 0) << c.what << ": a beam is no scenery to bounce off";
    }
}

TEST(Alarm, ARopeTipThatCrossesTheBeamAndReachesAnItemInOneStepTakesNothing) {
    AlarmFixture f;
    beamAcrossTheWay(f);
    gemAt(f.world, 7);
    Tip tip(f.world);
    engine::LogCapture log;
    tip.leapTo(f, 9);
    EXPECT_TRUE(f.level->isCatched) << "the beam comes first on the way";
    EXPECT_EQ(log.count("AAAAAAAAAAAAA"), 1);
    EXPECT_EQ(tip.impacts, 0) << "a caught thief takes nothing";
    EXPECT_FALSE(tip.anchor->target) << "the gem is not the rope's";
    // hasItem is set here although there is no target: it marks the anchor as no longer armed, not
    // that something was caught.
    EXPECT_TRUE(tip.anchor->hasItem) << "the rope stays where it is";
}

TEST(LaunchPad, ItsTriggerDoesNotStopARopeTipThatCatchesTheItemBehindIt) {
    PadFixture f;
    f.pad->setPosition({0, 0, 3});
    // The pad's trigger fills z = 2 to 4, right across the way to the gem at 7. Unlike the beam it
    // neither ends the sweep nor counts as an impact.
    f.pad->getComponent<engine::BoxCollider>()->size = {2, 0.4f, 2};
    Item& gem = gemAt(f.world, 7);
    Tip tip(f.world);
    tip.leapTo(f, 9);
    EXPECT_EQ(tip.impacts, 1);
    EXPECT_EQ(tip.anchor->target.get(), &gem) << "caught the gem, not the pad";
    EXPECT_TRUE(f.jump->mAnimator->getBool("Jump")) << "the pad felt the tip pass";
}

}  // namespace
