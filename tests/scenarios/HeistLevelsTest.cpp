#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/Autoplay.h"
#include "game/heist/Item.h"
#include "tests/scenarios/ShippedHeist.h"

// The shipped heist levels, every variant, played through the input as a player would.
namespace {

using engine::Vec3;

struct Variant {
    int level;
    int round;
};
const Variant kHeistVariants[] = {{1, 0}, {1, 1}, {1, 2}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}};

// One throw: at an object found by name when it is shown (an item that moves), else at a point.
struct Aim {
    Vec3 point;
    const char* object = nullptr;
};

Vec3 aimPoint(ShippedHeist& f, const Aim& a) {
    if (a.object)
        if (auto p = f.whereIs(a.object)) return *p;
    return a.point;
}

std::string describe(const Vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

engine::Vec3 handPosition(engine::World& world) {
    if (auto* h = world.findComponent<PlayerControl>()) return h->object().position();
    if (auto* h = world.findComponent<PlayerControl_2>()) return h->player ? h->player->position() : Vec3(0);
    return Vec3(0);
}

TEST(ShippedHeistLevels, LeftAloneAfterPlayNothingIsDecidedAndEveryTargetStaysOpen) {
    for (const Variant& v : kHeistVariants) {
        ShippedHeist f(v.level, v.round);
        ASSERT_TRUE(f.play()) << f.name();
        const int open = f.openTargets();
        const Vec3 hand = handPosition(f.world);
        f.run(10);
        EXPECT_FALSE(f.over()) << f.name();
        EXPECT_FALSE(f.caught()) << f.name();
        EXPECT_EQ(f.openTargets(), open) << f.name();
        EXPECT_EQ(f.stunnedGuards(), 0) << f.name() << ": nothing hit a guard";
        EXPECT_NEAR(glm::distance(handPosition(f.world), hand), 0, 1e-4) << f.name();
    }
}

TEST(ShippedHeistLevels, PlayPressedOnTheLevelsFirstFrameSlidesTheWornHandIn) {
    // A scripted click (or a quick thumb) can come before the scene's first frame has run.
    struct Case {
        int level;
        int skinId;
        const char* model;
    };
    for (const Case& c : {Case{1, -1, "Default"}, Case{1, 1, "Ironman"}, Case{3, 2, "Deadpool"}}) {
        ShippedHeist f(c.level, 0);
        ASSERT_TRUE(f.booted) << f.name();
        GameManager::Instance->currentSkin = GameManager::Instance->GetSkinData(c.skinId);
        f.input().click("PlayButton");
        f.run(1);
        auto* hand = f.world.findComponent<PlayerControl>();
        ASSERT_NE(hand, nullptr) << f.name();
        EXPECT_EQ(GameManager::Instance->gameState, GameState::Running) << f.name();
        ASSERT_TRUE(hand->currentSkin) << f.name() << ": the hand wears a model";
        EXPECT_EQ(hand->currentSkin->name, c.model) << f.name();
        EXPECT_TRUE(hand->currentSkin->activeInHierarchy()) << f.name() << " " << c.model;
        EXPECT_LT(glm::distance(hand->object().localPosition(), hand->origin), 1e-3f) << f.name() << ": slid in";
        EXPECT_EQ(hand->typeHand, PlayerControl::VariantOf(c.model, TypeHand::Normal)) << f.name() << " " << c.model;
    }
}

struct Solution {
    Variant variant;
    std::vector<Aim> throws;
};

// The designed way through each variant.
const std::vector<Solution>& solutions() {
    static const std::vector<Solution> s = {
        {{1, 0}, {{{-2.2f, 1.42f, 7}}, {{2.4f, 1.3f, 6}}, {{-0.5f, 1.06f, 11}}}},
        // Two bars from the table, not the one behind the fence; then the phone.
        {{1, 1}, {{{-0.5f, 1.06f, 11}}, {{0.4f, 1.06f, 11.1f}}, {{3.0f, 1.05f, 11.9f}}}},
        // The watch first: the gem drops on the pad, which throws it out of the fenced corner.
        {{1, 2}, {{{2.4f, 1.3f, 6}}, {{0.3f, 1.06f, 11}}, {{0, 0, 0}, "Gem"}}},
        {{3, 0}, {{{-1.8f, 1.6f, 9}}, {{1.8f, 1.6f, 18}}, {{-1.6f, 1.6f, 27}}}},
        {{3, 1}, {{{1.8f, 1.6f, 8}}, {{-2.0f, 1.6f, 13}}, {{1.8f, 1.6f, 21}}, {{2.0f, 1.6f, 27.5f}}}},
        {{3, 2}, {{{1.8f, 1.6f, 7.5f}}, {{-1.9f, 1.6f, 14}}, {{1.8f, 1.6f, 21}}, {{-1.8f, 1.6f, 27.5f}}}},
        {{4, 0}, {{{-1.2f, 1.05f, 10}}, {{2.2f, 1.05f, 10}}, {{2.4f, 1.3f, 6}}}},
        // The watch held the vase: the pad throws it at the guard behind the fence.
        {{4, 1}, {{{2.4f, 1.3f, 6}}, {{-3.0f, 1.05f, 9}}, {{3.0f, 1.05f, 9}}}},
        {{4, 2}, {{{-2.2f, 1.42f, 7}}, {{2.4f, 1.3f, 6}}, {{-1.5f, 1.05f, 11}}, {{0.8f, 1.05f, 8}}}},
    };
    return s;
}

TEST(ShippedHeistLevels, TheDesignedSolutionWinsAndNoThrowOfItAloneDoes) {
    for (const Solution& s : solutions()) {
        ShippedHeist f(s.variant.level, s.variant.round);
        ASSERT_TRUE(f.play()) << f.name();
        ASSERT_GE(s.throws.size(), 2u) << f.name() << ": a puzzle takes more than one throw";
        for (size_t i = 0; i < s.throws.size(); ++i) {
            EXPECT_FALSE(f.over()) << f.name() << ": decided before throw " << i + 1;
            const Vec3 p = aimPoint(f, s.throws[i]);
            f.throwAt(p);
            EXPECT_FALSE(f.caught()) << f.name() << ": caught by throw " << i + 1 << " at " << describe(p);
        }
        f.runUntilOver(3);
        EXPECT_TRUE(f.won()) << f.name();
    }
}

struct WrongMove {
    Variant variant;
    const char* danger;
    bool wallGivesWay;
    std::vector<Aim> throws;  // the last one meets the danger
};

TEST(ShippedHeistLevels, ACarelessThrowMeetsTheDangerAndLoses) {
    const WrongMove cases[] = {
        {{1, 1}, "the gold bar behind the fence", false, {{{-2.2f, 1.22f, 7}}}},
        {{1, 2}, "the pad in the fenced corner", false, {{{-2.6f, 0.3f, 12.5f}}}},
        {{3, 0}, "the nearer cracked wall", true, {{{2.2f, 1.6f, 12.5f}}}},
        {{3, 1}, "the far wall behind the fence", false, {{{-2.0f, 1.6f, 13}}}},
        {{3, 1}, "a cracked wall on the way", true, {{{1.8f, 1.6f, 8}}, {{-2.0f, 1.6f, 13}}, {{-2.2f, 1.6f, 18.5f}}}},
        {{3, 2}, "the far wall behind the fence", false, {{{-1.9f, 1.6f, 14}}}},
        {{3, 2}, "the fence before the first cracked wall", false, {{{-2.2f, 1.6f, 11}}}},
        {{3, 2}, "a cracked wall on the way", true, {{{1.8f, 1.6f, 7.5f}}, {{2.2f, 1.6f, 18}}}},
        {{4, 0}, "the nearest guard, behind the fence", false, {{{-2.0f, 1.05f, 6.0f}}}},
        {{4, 1}, "the guard behind the fence", false, {{{0, 1.05f, 10.65f}}}},
        {{4, 2}, "the far guard behind the fence", false, {{{3.5f, 1.05f, 12.5f}}}},
    };
    for (const WrongMove& c : cases) {
        ShippedHeist f(c.variant.level, c.variant.round);
        ASSERT_TRUE(f.play()) << f.name();
        for (const Aim& a : c.throws) f.throwAt(aimPoint(f, a));
        f.runUntilOver(3);
        EXPECT_TRUE(f.over() && f.caught()) << f.name() << ": " << c.danger;
        EXPECT_FALSE(f.won()) << f.name() << ": " << c.danger;
        if (!c.wallGivesWay) continue;
        // Still in the level, before the lose screen: the wall gave way and the hand went down with it.
        f.run(0.5);
        EXPECT_EQ(f.world.activeSceneName(), "Level_3");
        EXPECT_LT(handPosition(f.world).y, 0) << f.name() << ": the hand dropped into the pit";
        bool fell = false;
        for (Item* wall : f.world.findComponents<Item>())
            if (wall->canBroken && wall->object().position().y < 0) fell = true;
        EXPECT_TRUE(fell) << f.name() << ": the cracked wall fell";
    }
}

TEST(ShippedHeistLevels, NoRunVariantIsWonByOneThrowFromTheStart) {
    const Vec3 farAims[] = {{0, 1.6f, 32}, {-1.6f, 1.6f, 27}, {2.0f, 1.6f, 27.5f}, {-1.8f, 1.6f, 27.5f}, {0, 1.5f, 14}};
    for (int round = 0; round < 3; ++round)
        for (const Vec3& aim : farAims) {
            ShippedHeist f(3, round);
            ASSERT_TRUE(f.play()) << f.name();
            f.throwAt(aim);
            f.runUntilOver(2);
            EXPECT_FALSE(f.won()) << f.name() << ": one throw at " << describe(aim);
            EXPECT_LT(handPosition(f.world).z, 28.5f) << f.name() << ": one throw at " << describe(aim);
        }
}

TEST(ShippedHeistLevels, TheDemoBotWinsEveryVariantOfRoundsZeroToNineteen) {
    for (int level : {1, 3, 4})
        for (int round = 0; round < 20; ++round) {
            ShippedHeist f(level, round);
            game::Autoplay::install(f.world);
            EXPECT_TRUE(f.runUntilOver(60)) << f.name() << ": still playing";
            EXPECT_TRUE(f.won()) << f.name();
        }
}

}  // namespace

TEST(ShippedHeistLevels, TakingThePhoneTurnsTheStandingHandOnItsGuard) {
    // Level_1 round 1: the phone lies by a sitting guard under a standing hand; taking it
    // makes the hand slap the guard, who is stunned; the phone counts, the slap does not.
    ShippedHeist f(1, 1);
    ASSERT_TRUE(f.play()) << f.name();
    const int open = f.openTargets();
    ASSERT_EQ(f.stunnedGuards(), 0);
    const auto phone = f.whereIs("Phone");
    ASSERT_TRUE(phone) << f.name() << ": the phone is shown";
    f.throwAt(*phone);
    f.run(1.5);
    EXPECT_FALSE(f.whereIs("Phone")) << "the phone was taken";
    EXPECT_EQ(f.stunnedGuards(), 1) << "the slapped guard shows its stars";
    EXPECT_EQ(f.openTargets(), open - 1) << "the phone counts and the slap does not";
    EXPECT_FALSE(f.over());
}
