#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "support/EngineWorld.h"

using namespace physics_test;

namespace {

// A static box two levels below a root, after the world has stepped a while: a change
// to any object on the way up must reach Bullet by the next step.
struct NestedBox {
    testsupport::EngineWorld w;
    Object& root = w.createObject("Root");
    Object& mid = w.createObject("Mid", &root);
    Object& boxObject = box(w, "Box", {0, 0, 10}, {1, 1, 1}, &mid);
    Object& elsewhere = w.createObject("Elsewhere");

    NestedBox() {
        elsewhere.setPosition({0, 0, 20});
        step(w, 5);
    }
    // Distance from the origin along +z to the box, or -1.
    float hitAt() {
        step(w);
        auto hit = w.system<PhysicsWorld>().raycast({0, 0, 0}, {0, 0, 1}, 100);
        return hit ? hit->distance : -1;
    }
};

TEST(PhysicsChanges, WritesOnTheWayUpReachBulletByTheNextStep) {
    struct Case {
        const char* change;
        std::function<void(NestedBox&)> apply;
        float hitAt;
    };
    const Case cases[] = {
        {"nothing", [](NestedBox&) {}, 9.5f},
        {"the root moved", [](NestedBox& b) { b.root.setPosition({0, 0, 2}); }, 11.5f},
        {"the middle turned half round", [](NestedBox& b) { b.mid.setLocalEuler({0, 180, 0}); }, -1},
        {"the root scaled", [](NestedBox& b) { b.root.setLocalScale({3, 3, 3}); }, 28.5f},
        {"the middle scaled along z only", [](NestedBox& b) { b.mid.setLocalScale({1, 1, 2}); }, 19},
        {"the box itself scaled", [](NestedBox& b) { b.boxObject.setLocalScale({1, 1, 3}); }, 8.5f},
        {"the middle moved under another object", [](NestedBox& b) { b.mid.setParent(&b.elsewhere, false); }, 29.5f},
        {"the box moved under a stretched object",
         [](NestedBox& b) {
             b.elsewhere.setLocalScale({1, 1, 4});
             b.boxObject.setParent(&b.elsewhere, false);
         },
         58},
    };
    for (const Case& c : cases) {
        NestedBox b;
        c.apply(b);
        EXPECT_NEAR(b.hitAt(), c.hitAt, 1e-3f) << c.change;
    }
}

}  // namespace
