/*
 * Launches a guard with a set velocity and checks where he ends up, with or without an alarm fence
 * nearby. The fixture gives him a capsule, a body without gravity or rotation, and the component
 * under test, so any pull back comes from that component or from collisions. Each case runs in a
 * fresh world and records the extremes over all steps, because a limit broken for one step must
 * fail too.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/heist/KnockLimit.h"
#include "game/heist/Radar.h"
#include "tests/game/heist/HeistFixture.h"

namespace {

using engine::Vec3;

// A guard standing at the origin, facing the hand, with what a hit would give him.
struct KnockFixture : HeistFixture {
    engine::Object* guard = nullptr;
    engine::Rigidbody* body = nullptr;

    KnockFixture() {
        guard = &world.createObject("Guard");
        auto* capsule = guard->addComponent<engine::CapsuleCollider>();
        capsule->center = {0, 1.05f, 0};
        capsule->radius = 0.45f;
        capsule->height = 2.1f;
        body = guard->addComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->freezeRotation = true;
        guard->addComponent<KnockLimit>();
    }
    // An alarm fence across the room, `z` in front of or behind him, turned by `yaw`.
    void fence(float z, float width, float yaw = 0) {
        // The box is a trigger, so it does not block the body by itself: stopping at the fence has
        // to come from the component.
        engine::Object& f = world.createObject("AlarmFence");
        f.setPosition({0, 0, z});
        f.setEuler({0, yaw, 0});
        auto* box = f.addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0, 1.3f, 0};
        box->size = {width, 2.6f, 0.4f};
        f.addComponent<Radar>();
    }
};

TEST(KnockLimit, AKnockedGuardStaysNearHisPlaceOnTheFloorAndOnHisSideOfAFence) {
    struct Case {
        const char* what;
        Vec3 launch;
        float fenceZ;  // 0: none
        float fenceYaw;
        float fenceWidth;  // a fence at a negative z stands between him and the hand
    };
    const Case cases[] = {
        {"a hard knock back", {0, 0, 30}, 0, 0, 0},
        {"a knock up and aside", {-20, 25, 5}, 0, 0, 0},
        {"a knock down into the floor", {3, -40, 0}, 0, 0, 0},
        {"a knock at a fence behind him", {0, 0, 30}, 0.35f, 0, 4},
        {"a knock at a turned fence", {20, 0, 20}, 0.35f, 45, 4},
        {"a knock away from a fence before him", {0, 0, 30}, -0.8f, 0, 4},
    };
    for (const Case& c : cases) {
        KnockFixture f;
        if (c.fenceZ != 0) f.fence(c.fenceZ, c.fenceWidth, c.fenceYaw);
        f.step();
        // The launch comes after a first step, so the guard has already stood at the origin for
        // one update when the velocity hits.
        f.body->setVelocity(c.launch);
        float farthest = 0, lowest = 0, deepest = -1;
        for (int i = 0; i < 120; ++i) {
            f.step();
            const Vec3 p = f.guard->position();
            // Only x and z count here, measured from the origin where he started; height is judged
            // on its own through `lowest`.
            farthest = std::max(farthest, glm::length(glm::vec2(p.x, p.z)));
            lowest = std::min(lowest, p.y);
            // Along the fence's depth, from his side (negative) to the far one.
            const Vec3 across = glm::inverse(engine::euler({0, c.fenceYaw, 0})) * (p - Vec3(0, 0, c.fenceZ));
            // Zero is the fence's middle plane. With no turn and the fence at 0.35, he starts at
            // -0.35, and a positive value means he has crossed it.
            deepest = std::max(deepest, across.z);
        }
        EXPECT_LE(farthest, 1.5f + 1e-3f) << c.what;
        EXPECT_GT(farthest, 0.2f) << c.what << ": a knock moves him";
        EXPECT_GE(lowest, -0.05f) << c.what;
        // Only a fence behind him lies in the way of the knock. For the one at -0.8 the distance
        // and floor checks are enough.
        if (c.fenceZ > 0) {
            EXPECT_LE(deepest, 1e-3f) << c.what << ": through the fence";
            EXPECT_GT(deepest, -0.3f) << c.what << ": he reaches the fence";
        }
    }
}

// The place he is put in breaks both limits, 4 from the origin and 2 below the floor, so any
// correction during the half second would show in the exact comparison.
TEST(KnockLimit, AGuardThatPhysicsDoesNotMoveIsLeftAlone) {
    KnockFixture f;
    f.body->isKinematic = true;
    f.step();
    f.guard->setPosition({4, -2, 0});
    f.run(0.5);
    EXPECT_EQ(f.guard->position(), Vec3(4, -2, 0));
}

}  // namespace
