#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

namespace {

// Root/Body/Arm/Hand and Root/Body/Leg, with Other beside Root.
struct Tree {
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
        bool bodyMoves, legMoves;
    };
    const Case cases[] = {
        {"a child added deep below", [](Tree& t) { t.world.createObject("Finger", &t.hand); }, true, false},
        {"a child marked to go", [](Tree& t) { t.world.destroy(t.hand); }, true, false},
        {"a marked child gone at the end of the frame",
         [](Tree& t) {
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

}  // namespace
