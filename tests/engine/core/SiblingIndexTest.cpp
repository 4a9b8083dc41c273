/*
 * Checks that moving an object among its siblings shifts the others without changing their
 * relative order. Both children of a parent and root objects are covered.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

std::string order(const engine::Object& parent) {
    std::string out;
    for (const auto& c : parent.children()) out += c->name;
    return out;
}

TEST(SiblingIndex, MovingAChildKeepsTheOthersInOrder) {
    struct Case {
        size_t from, to;
        const char* result;
    };
    // The target index counts after the object is taken out: moving A from 0 to 2 gives BCADE. An
    // index past the end is clamped, so 99 puts B last, at 4.
    const Case cases[] = {{3, 0, "DABCE"}, {0, 0, "ABCDE"}, {0, 2, "BCADE"}, {1, 99, "ACDEB"}, {4, 1, "AEBCD"}};
    for (const Case& c : cases) {
        engine::World world;
        engine::Object& parent = world.createObject("P");
        for (const char* n : {"A", "B", "C", "D", "E"}) world.createObject(n, &parent);
        engine::Object* moved = parent.child(c.from);
        moved->setSiblingIndex(c.to);
        EXPECT_EQ(order(parent), c.result) << c.from << " to " << c.to;
        EXPECT_EQ(moved->siblingIndex(), std::min<size_t>(c.to, 4));
        EXPECT_EQ(moved->parent(), &parent);
    }
}

// Roots have no parent, so their order lives in the World's list.
TEST(SiblingIndex, RootsReorderAmongTheirOwnKind) {
    engine::World world;
    engine::Object& a = world.createObject("A");
    engine::Object& b = world.createObject("B");
    b.setAsFirstSibling();
    EXPECT_EQ(world.roots().front(), &b);
    EXPECT_EQ(a.siblingIndex(), 1u);
}

}  // namespace
