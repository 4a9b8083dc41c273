#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/EngineWorld.h"

using namespace physics_test;

namespace {

// A crate resting on a floor, turned and placed as a scene would place it.
struct RestingCrate {
    testsupport::EngineWorld w;
    Object* crate = nullptr;
    Rigidbody* rb = nullptr;

    RestingCrate(const Quat& turn, Object* (*parentOf)(World&)) {
        box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        Object* parent = parentOf(w);
        crate = &box(w, "Crate", {0, 0.5f, 0}, {1, 1, 1}, parent);
        crate->setPosition({1, 0.5f, 2});
        crate->setRotation(turn);
        rb = crate->addComponent<Rigidbody>();
    }
    // Steps until the crate sleeps; the number of steps, or -1 after `limit`.
    int stepsToSleep(int limit) {
        for (int i = 1; i <= limit; ++i) {
            step(w);
            if (rb->isSleeping()) return i;
        }
        return -1;
    }
};

Object* noParent(World&) { return nullptr; }
Object* turnedParent(World& w) {
    Object& p = w.createObject("Rig");
    p.setPosition({0.3f, 0, -0.7f});
    p.setRotation(euler(0, 71, 0));
    return &p;
}

}  // namespace

TEST(Sleep, ABodyLeftAloneSleepsSoonAfterTwoSecondsAtRest) {
    struct Case {
        const char* name;
        Quat turn;
        Object* (*parent)(World&);
    };
    const Case cases[] = {
        {"upright", Quat(1, 0, 0, 0), noParent},
        {"turned 30 degrees", euler(0, 30, 0), noParent},
        {"turned 123.4 degrees", euler(0, 123.4f, 0), noParent},
        {"on its side, turned", euler(90, 37.3f, 0), noParent},
        {"upside down, turned", euler(180, 211.7f, 0), noParent},
        {"on its side under a turned parent", euler(0, 17, 90), turnedParent},
    };
    for (const Case& c : cases) {
        RestingCrate s(c.turn, c.parent);
        // Bullet puts a body to sleep after 2 s below its thresholds.
        const int steps = s.stepsToSleep(125);
        EXPECT_GT(steps, 0) << c.name << ": still awake after 2.5 s";
    }
}

TEST(Sleep, ASleepingBodyWakesOnContactPushAndScriptedMove) {
    auto asleep = [] {
        auto s = std::make_unique<RestingCrate>(euler(0, 30, 0), noParent);
        EXPECT_GT(s->stepsToSleep(125), 0);
        return s;
    };
    {
        auto s = asleep();
        Object& falling = ball(s->w, "Ball", {1, 3, 2}, 0.3f);
        (void)falling;
        bool woke = false;
        for (int i = 0; i < 50 && !woke; ++i) {
            step(s->w);
            woke = !s->rb->isSleeping();
        }
        EXPECT_TRUE(woke) << "a ball dropped on it";
    }
    {
        auto s = asleep();
        s->rb->addImpulse({0, 0, 3});
        step(s->w);
        EXPECT_FALSE(s->rb->isSleeping()) << "pushed";
        EXPECT_GT(s->crate->position().z, 2.01f);
    }
    {
        auto s = asleep();
        s->crate->setPosition({1, 2, 2});
        step(s->w);
        EXPECT_FALSE(s->rb->isSleeping()) << "moved by a script";
        EXPECT_LT(s->crate->position().y, 2) << "and falls from there";
    }
}

// A write is not a move: scripts and tweens that set the pose a body already has (or
// that of an object above it) must not keep it awake.
TEST(Sleep, PosesWrittenUnchangedLeaveASleepingBodyAsleep) {
    RestingCrate s(euler(0, 30, 0), turnedParent);
    ASSERT_GT(s.stepsToSleep(125), 0);
    Object& rig = *s.crate->parent();
    for (int i = 0; i < 20; ++i) {
        s.crate->setLocalPosition(s.crate->localPosition());
        s.crate->setLocalRotation(s.crate->localRotation());
        rig.setLocalPosition(rig.localPosition());
        rig.setLocalScale(rig.localScale());
        step(s.w);
        ASSERT_TRUE(s.rb->isSleeping()) << "woken after " << i + 1 << " steps";
    }
}
