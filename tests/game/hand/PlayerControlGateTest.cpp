/*
 * Checks that a hand which was pressed while open stops reacting once something shuts it, and how
 * throws and catches end. The gate tests share one table and one helper that presses first and
 * shuts afterwards, then try a drag or a release. The last two tests throw for real: one counts
 * outcome checks after a miss, the other watches a tween on the caught item.
 */
#include <gtest/gtest.h>

#include "engine/core/tween/TweenAnimation.h"
#include "tests/game/hand/HandFixture.h"

using engine::Vec3;

namespace {

struct Gate {
    const char* what;
    GameState state;
    bool caught, throwing, pressed;
};
// Each closes the hand on its own; the first row is open.
const Gate kGates[] = {{"open", GameState::Running, false, false, true},
                       {"not running", GameState::GameOver, false, false, true},
                       {"caught", GameState::Running, true, false, true},
                       {"throwing", GameState::Running, false, true, true},
                       {"not pressed", GameState::Running, false, false, false}};

// Pressed in the open, then the gate shuts.
void shut(HandFixture& f, const Gate& g) {
    // The press has to come before the gate values, because a hand that is already shut ignores
    // OnPointerDown and the rows would then test nothing but an unpressed hand.
    f.ready();
    f.input().press({360, 400});
    f.step();
    f.hand->OnPointerDown();
    f.step();
    f.gm->gameState = g.state;
    f.level->isCatched = g.caught;
    f.hand->isThrowing = g.throwing;
    f.hand->isPressed = g.pressed;
}

}  // namespace

TEST(PlayerControlGates, AimingTurnsTheHandOnlyWhileItIsOpen) {
    for (const Gate& g : kGates) {
        HandFixture f;
        shut(f, g);
        const engine::Quat before = f.hand->object().rotation();
        const Vec3 aimBefore = f.hand->pointAim;
        f.input().move({660, 400});  // 300 px right: 45 degrees
        f.step();
        // The dot product of two rotations is the cosine of half the angle between them: 45
        // degrees gives about 0.924, no turn gives 1, and 0.999 is a turn of about 5 degrees.
        const bool turned = glm::dot(before, f.hand->object().rotation()) < 0.999f;
        const bool open = std::string(g.what) == "open";
        EXPECT_EQ(turned, open) << g.what;
        EXPECT_EQ(f.hand->pointAim != aimBefore, open) << g.what << ": the aim point";
    }
}

TEST(PlayerControlGates, ReleaseThrowsOnlyWhileTheHandIsOpen) {
    for (const Gate& g : kGates) {
        HandFixture f;
        shut(f, g);
        const bool open = std::string(g.what) == "open";
        f.input().release();
        f.step();
        f.hand->OnPointerUp();
        f.run(0.3);
        EXPECT_EQ(f.rope->parent()->activeSelf(), open) << g.what << ": the rope goes out only from an open hand";
        // The unpressed row has no press to keep, and the open row is left out because its release
        // goes through.
        if (g.pressed && !open) {
            EXPECT_TRUE(f.hand->isPressed) << g.what << ": a shut hand keeps its press";
        }
    }
}

TEST(PlayerControlThrow, AMissEndsWithOneOutcomeCheck) {
    for (TypeHand variant : {TypeHand::Normal, TypeHand::IronMan}) {
        // With `true` the level has an empty condition, so each outcome check lands in the counted
        // Win instead of ending the game.
        HandFixture f(TypeGame::Thief, true);
        f.ready();
        f.hand->typeHand = variant;
        // The powered hand throws the fist, so the anchor gets the fist as its point in place of
        // the rope's tip.
        if (variant == TypeHand::IronMan) f.anchor->pointAnchor = f.fist;
        f.tap();
        f.run(0.5);
        EXPECT_EQ(f.counting->wins, 0) << int(variant) << ": nothing is decided on the way out";
        f.run(1.5);
        EXPECT_EQ(f.counting->wins, 1) << int(variant) << ": the miss asks the level once";
        EXPECT_FALSE(f.hand->isThrowing) << int(variant);
    }
}

TEST(AnchorSweep, AHitStopsTheTweenAuthoredOnWhatItHit) {
    HandFixture f;
    Item* gem = f.addTakeItem("Gem", {0, 1.5f, 6});
    auto* bob = gem->object().addComponent<engine::TweenAnimation>();
    bob->kind = "localMove";
    bob->to = {0, 0, 0.5f};  // bobs along the aim line, so the rope meets it anywhere
    bob->duration = 0.4f;
    f.ready();
    f.run(0.2);
    ASSERT_TRUE(bob->isPlaying());
    f.tap();
    // Stops at the catch, because the checks below need the short time in which the gem is held
    // but has not yet been put away.
    for (int i = 0; i < 60 && !f.anchor->target; ++i) f.step();
    ASSERT_EQ(f.anchor->target.get(), gem) << "the rope caught the gem";
    EXPECT_TRUE(gem->object().activeInHierarchy()) << "still on its way back";
    EXPECT_FALSE(bob->isPlaying()) << "the hit stops the gem's own tween";
}
