#include <gtest/gtest.h>

#include "game/hand/PlayerControl.h"
#include "game/hand/PlayerControl_2.h"
#include "tests/scenarios/ShippedHeist.h"

namespace {

struct Variant {
    int level;
    int round;
};
const Variant kHeistVariants[] = {{1, 0}, {1, 1}, {1, 2}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}};

engine::Vec3 handPosition(engine::World& world) {
    if (auto* h = world.findComponent<PlayerControl>()) return h->object().position();
    if (auto* h = world.findComponent<PlayerControl_2>()) return h->player ? h->player->position() : engine::Vec3(0);
    return engine::Vec3(0);
}

TEST(ShippedHeistLevels, LeftAloneAfterPlayNothingIsDecidedAndEveryTargetStaysOpen) {
    for (const Variant& v : kHeistVariants) {
        ShippedHeist f(v.level, v.round);
        ASSERT_TRUE(f.play()) << f.name();
        const int open = f.openTargets();
        const engine::Vec3 hand = handPosition(f.world);
        f.run(10);
        EXPECT_FALSE(f.over()) << f.name();
        EXPECT_FALSE(f.caught()) << f.name();
        EXPECT_EQ(f.openTargets(), open) << f.name();
        EXPECT_EQ(f.stunnedGuards(), 0) << f.name() << ": nothing hit a guard";
        EXPECT_NEAR(glm::distance(handPosition(f.world), hand), 0, 1e-4) << f.name();
    }
}

}  // namespace
