/*
 * A small object tree is built, one change is applied, and the tests check which objects noticed
 * it. The tree version answers for the objects below, and the transform count for poses written at
 * an object or above it. Each row gets a newly built tree, so rows cannot affect one another.
 * Counters are read before the change and compared only for having moved, so the size of a step
 * does not matter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

namespace {

// Root/Body/Arm/Hand and Root/Body/Leg, with Other beside Root.
struct Tree {
    // The world has to stay first and each parent ahead of its children: members are initialised
    // in the order they are declared, and every object is made from those before it.
    engine::World world;
    engine::Object& root = world.createObject("Root");
    engine::Object& body = world.createObject("Body", &root);
    engine::Object& arm = world.createObject("Arm", &body);
    engine::Object& hand = world.createObject("Hand", &arm);
    engine::Object& leg = world.createObject("Leg", &body);
    engine::Object& other = world.createObject("Other");
};

// What finds a path below an object may keep until that object's tree version moves.
TEST(TreeVersion, MovesWithTheObjectsBelowAndOnlyWithThem) {
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        // The root is held to bodyMoves too, since whatever is below the body is also below the
        // root. An object's own place does not count for its version: putting the leg first among
        // its siblings moves the body's version but not the leg's.
        bool bodyMoves, legMoves;
    };
    const Case cases[] = {
        {"a child added deep below", [](Tree& t) { t.world.createObject("Finger", &t.hand); }, true, false},
        {"a child marked to go", [](Tree& t) { t.world.destroy(t.hand); }, true, false},
        {"a marked child gone at the end of the frame",
         [](Tree& t) {
             // Destroying only marks the hand, and the frame that follows takes it out; the
             // versions are compared across both steps.
             t.world.destroy(t.hand);
             t.world.frame(1.0 / 60);
         },
         true, false},
        {"a child moved out", [](Tree& t) { t.hand.setParent(&t.other); }, true, false},
        {"a child moved in", [](Tree& t) { t.other.setParent(&t.leg); }, true, true},
        {"children reordered", [](Tree& t) { t.leg.setAsFirstSibling(); }, true, false},
        {"a pose changed", [](Tree& t) { t.hand.setLocalPosition({1, 2, 3}); }, false, false},
        {"a child hidden", [](Tree& t) { t.arm.setActive(false); }, false, false},
        {"another tree changed", [](Tree& t) { t.world.createObject("Stone", &t.other); }, false, false},
    };
    for (const Case& c : cases) {
        Tree t;
        const auto body = t.body.treeVersion(), leg = t.leg.treeVersion(), root = t.root.treeVersion();
        c.apply(t);
        EXPECT_EQ(t.body.treeVersion() != body, c.bodyMoves) << c.change;
        EXPECT_EQ(t.root.treeVersion() != root, c.bodyMoves) << c.change << " (the root)";
        EXPECT_EQ(t.leg.treeVersion() != leg, c.legMoves) << c.change << " (a leg)";
    }
}

// What was worked out from a world pose may be kept while poseSince holds: it must see
// every write on the way up, and nothing beside or below.
TEST(TransformCount, PoseAndScaleWritesAreSeenFromBelowOnly) {
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        // Each flag says that the object should report a change. The scale flag is narrower than
        // the pose flag: moving or turning the root changes the arm's pose only, while scaling it
        // or re-parenting the body sets both.
        bool armPose, armScale, bodyPose, otherPose;
    };
    // Writes count, not differences: putting the body's own position back still counts as a
    // change. A child added to the arm is below it and leaves the arm's pose alone.
    const Case cases[] = {
        {"the root moved", [](Tree& t) { t.root.setPosition({1, 0, 0}); }, true, false, true, false},
        {"the body turned", [](Tree& t) { t.body.setLocalEuler({0, 30, 0}); }, true, false, true, false},
        {"the arm moved in world space", [](Tree& t) { t.arm.setPosition({0, 1, 0}); }, true, false, false, false},
        {"the arm turned in world space", [](Tree& t) { t.arm.setRotation(engine::euler(0, 0, 40)); }, true, false,
         false, false},
        {"the root scaled", [](Tree& t) { t.root.setLocalScale({2, 2, 2}); }, true, true, true, false},
        {"the same position written again", [](Tree& t) { t.body.setLocalPosition(t.body.localPosition()); }, true,
         false, true, false},
        {"the body re-parented", [](Tree& t) { t.body.setParent(&t.other); }, true, true, true, false},
        {"the body re-parented in place", [](Tree& t) { t.body.setParent(nullptr, false); }, true, true, true, false},
        {"a child added to the arm", [](Tree& t) { t.world.createObject("Hand", &t.arm); }, false, false, false, false},
        {"the other tree moved", [](Tree& t) { t.other.setLocalScale({3, 1, 1}); }, false, false, false, true},
        {"the arm hidden", [](Tree& t) { t.arm.setActive(false); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        Tree t;
        // This count is read from the arm but also put to the body and to the other tree, so
        // counts must be comparable between objects and not private to each.
        const unsigned long long at = t.arm.transformCount();
        c.apply(t);
        // poseSince is true while nothing has been written, so it is negated to match the table.
        EXPECT_EQ(!t.arm.poseSince(at), c.armPose) << c.change;
        EXPECT_EQ(!t.arm.scaleAndParentsSince(at), c.armScale) << c.change << " (scale and parents)";
        EXPECT_EQ(!t.body.poseSince(at), c.bodyPose) << c.change << " (the body)";
        EXPECT_EQ(!t.other.poseSince(at), c.otherPose) << c.change << " (the other tree)";
    }
}

}  // namespace
