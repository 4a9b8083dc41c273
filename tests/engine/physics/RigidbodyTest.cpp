/*
 * Drives bodies through the fixed-step physics world and compares node poses and velocities with
 * values worked out by hand. A step is 0.02 s, so 50 steps make one second. Data flows both ways:
 * a step writes a dynamic body's pose to its node, and a pose set on the node by hand moves the
 * body at the next step. Each test builds its own world, so no body carries over.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/tween/Tweens.h"
#include "support/EngineWorld.h"

using namespace physics_test;

TEST(Rigidbodies, DynamicBodiesFallAndWriteTheirPoseToTheNode) {
    testsupport::EngineWorld w;
    Object& b = ball(w, "Ball", {0, 10, 0});
    step(w, 50);  // one second
    // The exact fall is 4.905. Updating velocity before position in each step gives 9.81 * 0.02 *
    // 0.02 * (50 * 51 / 2) = 5.003 instead, which the 0.15 tolerance covers.
    EXPECT_NEAR(b.position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(b.getComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
}

TEST(Rigidbodies, ReplacingTheVelocityReplacesTheVerticalPartToo) {
    testsupport::EngineWorld w;
    Object& b = ball(w, "Runner", {0, 10, 0});
    auto* rb = b.getComponent<Rigidbody>();
    step(w, 25);
    // Half a second of falling gives about -4.9; without this speed the test could not tell
    // replacing from adding.
    ASSERT_LT(rb->velocity().y, -4.0f);
    rb->setVelocity({1, 0, 2});
    EXPECT_EQ(rb->velocity(), Vec3(1, 0, 2));
    step(w);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-3f) << "only this step's gravity";
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f);
}

TEST(Rigidbodies, VelocitySetBeforeTheFirstStepIsKept) {
    testsupport::EngineWorld w;
    Object& b = ball(w, "Ball", {0, 0, 0});
    auto* rb = b.getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({0, 0, 5});
    step(w, 50);
    EXPECT_NEAR(b.position().z, 5, 1e-2f);
}

// Speed is strength / mass * (1 - distance / radius): at distance 2 that is 10 / 2 * 0.8 = 4. {6,
// 0, 8} lies exactly at distance 10 and gets nothing, and beyond the radius the result stays 0
// instead of turning into a pull.
TEST(Rigidbodies, ExplosionImpulsePointsAwayAndFallsToNothingAtTheRadius) {
    struct Case {
        Vec3 body;
        float expectedSpeed;  // strength 10, radius 10, mass 2
    };
    const Case cases[] = {
        {{0, 0, 2}, 5 * 0.8f}, {{5, 0, 0}, 5 * 0.5f}, {{0, -8, 0}, 5 * 0.2f}, {{0, 0, 10}, 0}, {{6, 0, 8}, 0}, {{0, 0, 12}, 0},
    };
    for (const Case& c : cases) {
        testsupport::EngineWorld w;
        Object& o = ball(w, "Hip", c.body, 0.2f);
        auto* rb = o.getComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        // With gravity off this step leaves the ball in place, so the distances in the table still
        // hold.
        step(w);
        rb->addExplosionImpulse(10, {0, 0, 0}, 10);
        const Vec3 v = rb->velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f) << "body at z " << c.body.z << " x " << c.body.x;
        // A zero velocity has no direction, and normalizing it would divide by zero.
        if (c.expectedSpeed > 0) {
            EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(c.body)), 0.9999f) << "away from the centre";
        }
    }
}

TEST(Rigidbodies, ExplosionUpwardsModifierLiftsTheBody) {
    testsupport::EngineWorld w;
    Object& o = ball(w, "Hip", {1, 0, 0}, 0.2f);
    auto* rb = o.getComponent<Rigidbody>();
    rb->useGravity = false;
    // Distance 1 from the true centre gives 10 * (1 - 1 / 10) = 9. Measured from the lowered
    // centre it would be 1.414 and the speed about 8.6. The direction runs from {0, -1, 0} to {1,
    // 0, 0}, so x and y are equal.
    rb->addExplosionImpulse(10, {0, 0, 0}, 10, 1);
    const Vec3 v = rb->velocity();
    EXPECT_NEAR(glm::length(v), 9, 1e-3f) << "the fall-off is measured from the true centre";
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "the centre is taken 1 lower: 45 degrees up";
}

TEST(Rigidbodies, SwitchesForGravityKinematicSleepAndRotation) {
    testsupport::EngineWorld w;
    Object& floating = ball(w, "Floating", {0, 5, 0});
    floating.getComponent<Rigidbody>()->useGravity = false;
    Object& held = ball(w, "Held", {3, 5, 0});
    held.getComponent<Rigidbody>()->isKinematic = true;
    step(w, 20);
    EXPECT_NEAR(floating.position().y, 5, 1e-5f);
    EXPECT_NEAR(held.position().y, 5, 1e-5f);

    // A wall item let go: gravity on, no longer kinematic.
    held.getComponent<Rigidbody>()->isKinematic = false;
    floating.getComponent<Rigidbody>()->useGravity = true;
    // 20 steps are 0.4 s, a fall of about 0.8 from y 5, enough to pass below 4.5.
    step(w, 20);
    EXPECT_LT(held.position().y, 4.5f);
    EXPECT_LT(floating.position().y, 4.5f);

    auto* rb = floating.getComponent<Rigidbody>();
    // Clears the speed of the earlier fall, so the drop after wakeUp starts from rest.
    rb->setVelocity({0, 0, 0});
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    const float y = floating.position().y;
    step(w, 5);
    EXPECT_NEAR(floating.position().y, y, 1e-5f) << "asleep until woken";
    rb->wakeUp();
    step(w, 5);
    EXPECT_LT(floating.position().y, y);

    // An upright runner stays upright when pushed off-centre.
    Object& runner = w.createObject("Runner");
    runner.setPosition({10, 1, 0});
    runner.addComponent<CapsuleCollider>();
    auto* body = runner.addComponent<Rigidbody>();
    body->freezeRotation = true;
    body->useGravity = false;
    // Unfrozen, 3 rad/s over 0.2 s would tip the capsule by about 0.6 rad.
    body->setAngularVelocity({3, 0, 0});
    step(w, 10);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(runner.rotation(), Quat(1, 0, 0, 0))), 1, 1e-5f);
}

TEST(Rigidbodies, ANodeTurnedOrMovedByHandMovesTheBody) {
    testsupport::EngineWorld w;
    Object& floor = box(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    (void)floor;
    Object& runner = w.createObject("Runner");
    runner.setPosition({0, 1, 0});
    runner.addComponent<CapsuleCollider>()->radius = 0.3f;
    auto* rb = runner.addComponent<Rigidbody>();
    rb->freezeRotation = true;
    // Lets the capsule settle on the floor before it runs.
    step(w, 20);
    // Each step: face +x, then run along the facing.
    for (int i = 0; i < 50; ++i) {
        runner.setRotation(lookRotation({1, 0, 0}));
        // forward() reads the rotation set on the line above, so the turn has to come first. Speed
        // 4 over 50 steps of 0.02 s covers 4 along x.
        rb->setVelocity(runner.forward() * 4.0f);
        step(w);
    }
    EXPECT_NEAR(runner.position().x, 4, 0.1f);
    EXPECT_NEAR(runner.position().y, 1, 0.05f) << "stays on the floor";
    EXPECT_NEAR(runner.position().z, 0, 1e-3f);
    runner.setPosition({0, 1, 20});
    step(w);
    EXPECT_NEAR(runner.position().z, 20, 1e-3f) << "teleported, not pulled back";
}

TEST(Rigidbodies, KinematicBodiesPushDynamicOnes) {
    testsupport::EngineWorld w;
    Object& pusher = w.createObject("Pusher");
    pusher.addComponent<BoxCollider>()->size = {1, 1, 1};
    pusher.addComponent<Rigidbody>()->isKinematic = true;
    Object& b = ball(w, "Ball", {0, 0, 1.2f}, 0.5f);
    b.getComponent<Rigidbody>()->useGravity = false;
    // The tween takes 0.5 s and the 30 steps cover 0.6 s, so the push is complete. The pusher's
    // front face ends at z 3.5, which the ball's centre must have passed.
    w.tweens.move(pusher, {0, 0, 3}, 0.5f);
    step(w, 30);
    EXPECT_GT(b.position().z, 3.5f);
    // Exactly one entry: a push lasting many steps must not be logged again at each step.
    EXPECT_EQ(log(b).collisions, std::vector<std::string>{"Pusher"});
}
