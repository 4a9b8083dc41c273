#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

struct Base : engine::Component {};
struct Derived : Base {};
struct Other : engine::Component {};
struct Absent : engine::Component {};

// One pass finds for each type what getComponent<T>() finds: the first live component
// of that type or a derived one, a component that matches two types counting for both.
TEST(FirstComponents, EachTypeGetsWhatGetComponentFinds) {
    engine::World world;
    engine::Object& o = world.createObject("O");
    auto* going = o.addComponent<Derived>();
    o.addComponent<Other>();
    auto* derived = o.addComponent<Derived>();
    o.addComponent<Base>();
    world.destroy(*going);

    Derived* d;
    Base* b;
    Other* other;
    Absent* absent;
    o.getFirstComponents(d, b, other, absent);
    EXPECT_EQ(d, derived);
    EXPECT_EQ(b, static_cast<Base*>(derived));
    EXPECT_EQ(d, o.getComponent<Derived>());
    EXPECT_EQ(b, o.getComponent<Base>());
    EXPECT_EQ(other, o.getComponent<Other>());
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(absent, nullptr);
}

}  // namespace
