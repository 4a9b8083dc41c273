/*
 * These tests check which objects are told about triggers and collisions, how often, and with what
 * data. Each builds a small scene, moves bodies by hand, by tween or by gravity, and steps the
 * world; contacts found in a step are written to the ContactLog of the objects involved, which the
 * test then reads. A log holds the names of the other side, so both sides of a contact can be
 * compared. Entries are added on entering, not while a contact lasts, so the list lengths count
 * separate entries.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/tween/Tweens.h"
#include "support/EngineWorld.h"

using namespace physics_test;

TEST(PhysicsContacts, TriggerEnterFiresOncePerEntryOnBothSides) {
    testsupport::EngineWorld w;
    Object& mine = trigger(w, "Mine", {0, 0, 0}, {1, 1, 1});
    mine.tag = "Hazard";
    Object& runner = ball(w, "Runner", {0, 0, -3}, 0.3f, true);
    auto& physics = w.system<PhysicsWorld>();
    (void)physics;
    // In, stay, out, in again: two entries.
    const float path[] = {-3, -1, 0, 0.2f, 0, 3, 3, 0, 0, -3};
    // The box reaches 0.5 from the centre and the ball adds 0.3, so they overlap while |z| is
    // below about 0.8. That makes -1 still outside, 0, 0.2 and 0 one stay, 3 and 3 the gap, and
    // the next two zeros the second stay.
    for (float z : path) {
        runner.setPosition({0, 0, z});
        step(w);
    }
    EXPECT_EQ(log(mine).triggers, (std::vector<std::string>{"Runner", "Runner"}));
    EXPECT_EQ(log(runner).triggers, (std::vector<std::string>{"Mine", "Mine"}));
    EXPECT_TRUE(log(mine).collisions.empty()) << "a trigger never collides";
}

TEST(PhysicsContacts, KinematicBodyMovedByATweenEntersATrigger) {
    testsupport::EngineWorld w;
    Object& mine = trigger(w, "Mine", {0, 0, 5}, {1, 0.2f, 1});
    Object& runner = w.createObject("Runner");
    runner.tag = "Player";
    runner.addComponent<CapsuleCollider>()->height = 1.8f;
    runner.getComponent<CapsuleCollider>()->radius = 0.3f;
    runner.addComponent<Rigidbody>()->isKinematic = true;
    runner.addComponent<ContactLog>();
    std::string seenTag;
    // The tag is read inside the callback, which shows that the other object can be reached while
    // the contact is being delivered.
    log(mine).onTrigger = [&](Collider& other) { seenTag = other.object().tag; };
    w.tweens.move(runner, {0, 0, 10}, 1.0f);
    // Stopping at the first trigger leaves the runner where it was when the contact was reported,
    // which the position checks below depend on. The limit of 40 keeps a missing trigger from
    // looping for ever.
    for (int i = 0; i < 40 && log(mine).triggers.empty(); ++i) step(w);
    ASSERT_EQ(log(mine).triggers.size(), 1u);
    EXPECT_EQ(seenTag, "Player");
    EXPECT_EQ(log(runner).triggers, std::vector<std::string>{"Mine"});
    // First touch is at 5 - 0.5 - 0.3 = 4.2; the further 0.5 is slack, so anything from 3.7 up to
    // the mine's centre passes.
    EXPECT_GT(runner.position().z, 5 - 0.5f - 0.3f - 0.5f) << "entered when it reached the mine";
    EXPECT_LT(runner.position().z, 5.0f);
    // Carrying on through the mine must not report the same entry again.
    step(w, 40);
    EXPECT_EQ(log(mine).triggers.size(), 1u);
}

TEST(PhysicsContacts, StaticCollidersDoNotTriggerEachOther) {
    testsupport::EngineWorld w;
    Object& zone = trigger(w, "Zone", {0, 0, 0}, {2, 2, 2});
    // The wall covers z 0 to 1 and the zone -1 to 1, so they overlap from the first step; with no
    // Rigidbody on either, that overlap is not an event.
    box(w, "Wall", {0, 0, 0.5f}, {1, 1, 1});
    step(w, 3);
    EXPECT_TRUE(log(zone).triggers.empty());
}

TEST(PhysicsContacts, CollisionEnterOnceWithPointNormalAndRelativeVelocity) {
    testsupport::EngineWorld w;
    Object& floor = box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.addComponent<ContactLog>();
    Object& b = ball(w, "Ball", {0, 2, 0}, 0.5f);
    step(w, 100);
    ASSERT_EQ(log(b).collisions, std::vector<std::string>{"Floor"}) << "resting on the floor is one contact";
    ASSERT_EQ(log(floor).collisions, std::vector<std::string>{"Ball"});
    // The two sides see the same contact mirrored: the normal points towards the object being
    // told, and the relative velocity is the other's minus its own. With the floor at rest and the
    // ball falling at about 5 units per second, the ball reads +5 and the floor -5.
    const Collision& onBall = log(b).hits[0];
    EXPECT_NEAR(onBall.normal.y, 1, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(onBall.point.y, 0, 0.05f);
    // The floor has a collider but no Rigidbody, so the pointer is null and a handler must check
    // it before use.
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_GT(onBall.relativeVelocity.y, 3.0f) << "the floor rises towards the ball";
    const Collision& onFloor = log(floor).hits[0];
    EXPECT_NEAR(onFloor.normal.y, -1, 1e-3f);
    EXPECT_EQ(onFloor.rigidbody, b.getComponent<Rigidbody>());
    EXPECT_LT(onFloor.relativeVelocity.y, -3.0f);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f) << "the ball rests on the floor";
}

TEST(PhysicsContacts, AHiddenObjectsColliderStopsColliding) {
    testsupport::EngineWorld w;
    Object& floor = box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    Object& b = ball(w, "Ball", {0, 0.5f, 0});
    step(w, 20);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
    floor.setActive(false);
    step(w, 40);
    EXPECT_LT(b.position().y, -1.0f) << "nothing holds the ball any more";
    // Back on: the ball, now inside the floor's volume, is pushed and reported again.
    b.setPosition({0, 2, 0});
    // Moving an object does not clear its speed. Without this the ball would start with the
    // velocity gained in the long fall and hit the floor much harder.
    b.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    floor.setActive(true);
    step(w, 60);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
    // One entry from the first rest and one from the second landing. The second is reported only
    // if hiding the floor ended the first contact.
    EXPECT_EQ(log(b).collisions.size(), 2u);
}

TEST(PhysicsContacts, SwitchedOffLayerPairsNeitherCollideNorTrigger) {
    testsupport::EngineWorld w;
    auto& physics = w.system<PhysicsWorld>();
    Object& floor = box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.layer = 9;
    Object& zone = trigger(w, "Zone", {0, 1, 0}, {2, 0.5f, 2});
    zone.layer = 9;
    Object& b = ball(w, "Ball", {0, 3, 0});
    b.layer = 8;
    physics.ignoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the pair must not matter.
    EXPECT_TRUE(physics.getIgnoreLayerCollision(9, 8));
    step(w, 60);
    EXPECT_LT(b.position().y, -1.0f) << "fell through the floor";
    EXPECT_TRUE(log(zone).triggers.empty());
    EXPECT_TRUE(log(b).collisions.empty());

    // Passing false switches the pair back on. The same drop now meets both, first the zone
    // between y 0.75 and 1.25, then the floor at 0.
    physics.ignoreLayerCollision(8, 9, false);
    b.setPosition({0, 3, 0});
    b.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    step(w, 60);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
    EXPECT_EQ(log(zone).triggers, std::vector<std::string>{"Ball"});
}

TEST(PhysicsContacts, SwitchingALayerOffWhileTouchingEndsTheContact) {
    testsupport::EngineWorld w;
    auto& physics = w.system<PhysicsWorld>();
    Object& floor = box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.layer = 2;
    Object& b = ball(w, "Ball", {0, 0.5f, 0});
    b.layer = 2;
    step(w, 10);
    // The ball is already resting when its layer is cut off from itself, so filtering new pairs is
    // not enough: the existing contact must go too, or the ball would stay at 0.5.
    physics.ignoreLayerCollision(2, 2);
    step(w, 40);
    EXPECT_LT(b.position().y, -0.5f);
}

TEST(PhysicsContacts, ContactsOfObjectsDisabledOrDestroyedMeanwhileAreNotDelivered) {
    testsupport::EngineWorld w;
    Object& first = trigger(w, "First", {0, 0, 0}, {1, 1, 1});
    Object& second = trigger(w, "Second", {0, 0, 0.5f}, {1, 1, 1});
    Object& third = trigger(w, "Third", {0, 0, -0.5f}, {1, 1, 1});
    Object& runner = ball(w, "Runner", {0, 5, 0}, 0.2f, true);
    // Whichever trigger is told first turns the others off or destroys them.
    int told = 0;
    // Each trigger is put out of action in a different way: collider disabled, object destroyed,
    // object hidden. The same callback hangs on all four logs because the order of delivery is not
    // fixed.
    auto silenceOthers = [&](Collider&) {
        ++told;
        second.getComponent<BoxCollider>()->setEnabled(false);
        w.destroy(third);
        first.setActive(false);
    };
    log(first).onTrigger = silenceOthers;
    log(second).onTrigger = silenceOthers;
    log(third).onTrigger = silenceOthers;
    log(runner).onTrigger = silenceOthers;
    step(w);
    // At the origin the runner overlaps all three boxes in one step, so several contacts are
    // waiting when the first callback runs. Each must be checked again just before it is
    // delivered.
    runner.setPosition({0, 0, 0});
    step(w);
    EXPECT_EQ(told, 1) << "only the first contact delivered reaches anyone";
    step(w, 3);
    EXPECT_EQ(told, 1) << "nor later";
}

TEST(PhysicsContacts, ContactsReachTheBodysObjectFromChildColliders) {
    testsupport::EngineWorld w;
    Object& mine = trigger(w, "Mine", {0, 0, 0}, {1, 1, 1});
    Object& runner = w.createObject("Runner");
    runner.setPosition({0, 0, -5});
    runner.addComponent<Rigidbody>()->isKinematic = true;
    runner.addComponent<ContactLog>();
    Object& foot = w.createObject("Foot", &runner);
    foot.addComponent<SphereCollider>()->radius = 0.2f;
    foot.addComponent<ContactLog>();
    step(w);
    runner.setPosition({0, 0, 0});
    step(w);
    // The mine is told about the collider that touched it, so it sees Foot once and not Runner as
    // well. On the other side both the collider's object and the one holding the Rigidbody are
    // told.
    EXPECT_EQ(log(mine).triggers, std::vector<std::string>{"Foot"});
    EXPECT_EQ(log(foot).triggers, std::vector<std::string>{"Mine"});
    EXPECT_EQ(log(runner).triggers, std::vector<std::string>{"Mine"});
    EXPECT_EQ(foot.getComponent<SphereCollider>()->attachedRigidbody(), runner.getComponent<Rigidbody>());
}

TEST(PhysicsContacts, AFastKinematicBodyThatShovesADynamicOneIsACollision) {
    // Flights of a box at a standing capsule at frame rate, stopping at different depths
    // inside it: whatever the step the push falls on, the shoved body hears of it.
    int flights = 0;
    // About 16 end points and 5 durations give some 80 flights. The box is 0.4 long ahead of its
    // centre and the capsule's front is near z 7.55, so an end of 7.1 stops just short of it while
    // 7.85 ends deep inside.
    for (float end = 7.1f; end < 7.9f; end += 0.05f)
    for (float time = 0.4f; time < 0.65f; time += 0.05f) {
        testsupport::EngineWorld w;
        box(w, "Floor", {0, -0.5f, 0}, {20, 1, 40});
        Object& guard = w.createObject("Guard");
        guard.setPosition({0.8f, 0, 8});
        guard.setEuler({0, 190, 0});
        auto* capsule = guard.addComponent<CapsuleCollider>();
        // Half the height of 2.1 puts the capsule's foot at the object's origin, so the guard
        // stands on the floor instead of being pushed out of it, which would count as movement.
        capsule->center = {0, 1.05f, 0};
        capsule->radius = 0.45f;
        capsule->height = 2.1f;
        auto* rb = guard.addComponent<Rigidbody>();
        rb->mass = 3;
        rb->freezeRotation = true;
        guard.addComponent<ContactLog>();
        Object& body = w.createObject("Body");
        body.setPosition({0, 1.4f, 0});
        // The direction is the target minus the start, with 1.15 - 1.4 = -0.25 in y, so the box
        // flies with its long side along its path.
        body.setRotation(lookRotation(Vec3(0.77f, -0.25f, end)));
        body.addComponent<BoxCollider>()->size = {0.6f, 0.5f, 0.8f};
        body.addComponent<Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 300; ++i) w.frame(1.0 / 60.0);  // long enough for both to fall asleep
        const Vec3 before = guard.position();
        w.tweens.move(body, {0.77f, 1.15f, end}, time);
        for (int i = 0; i < 60; ++i) w.frame(1.0 / 60.0);
        const bool shoved = glm::distance(guard.position(), before) > 0.05f;
        flights += shoved;
        const auto& seen = log(guard).collisions;
        const bool hit = std::find(seen.begin(), seen.end(), "Body") != seen.end();
        // Equality works both ways: a shove without a report fails, and so does a report without a
        // shove.
        EXPECT_EQ(hit, shoved) << "flight to z " << end << " in " << time << " s: shoved " << shoved;
    }
    EXPECT_GT(flights, 40) << "most flights reach the capsule";
}
