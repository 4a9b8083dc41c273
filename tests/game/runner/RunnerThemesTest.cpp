// The runner courses' themes: one per round, chosen by the round, looks only.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/level/RoundTheme.h"
#include "tests/game/core/GameFixture.h"

namespace {

// One booted game serves a whole test, and each load replaces the course in it. A theme reference
// belongs to the course just loaded, so the tests finish with it before they load the next.
struct ThemedCourse : GameFixture {
    ThemedCourse() {
        store().setInt("Level", 2);
        EXPECT_TRUE(boot());
    }
    RoundTheme& load(const std::string& scene, int round) {
        // The last character of the scene name is the level, so "Level_5" gives 5; this holds for
        // one-digit levels. Level and round are set before the scene loads because the theme is
        // chosen from them.
        GameManager::Instance->currentLevel = scene.back() - '0';
        GameManager::Instance->currentRound = round;
        world.loadSceneNow(scene);
        step();
        auto themes = world.findComponents<RoundTheme>();
        EXPECT_EQ(themes.size(), 1u) << scene;
        return *themes.front();
    }
};

// The element type of the list tells the search which component to collect.
size_t collidersUnder(engine::Object& o) {
    std::vector<engine::Collider*> found;
    o.getComponentsInChildren(found, true);
    return found.size();
}

}  // namespace

TEST(RunnerThemes, EachRoundWearsOneThemeUnderItsSkyAndTwentyRoundsShowAtLeastFour) {
    ThemedCourse t;
    std::vector<int> chosen[2];
    const char* levels[] = {"Level_2", "Level_5"};
    for (int l = 0; l < 2; ++l)
        for (int round = 0; round < 20; ++round) {
            RoundTheme& theme = t.load(levels[l], round);
            int shown = 0;
            // The conditional takes the whole "root && active" test, so an empty slot counts as
            // not shown.
            for (const auto& root : theme.themes) shown += root && root->activeInHierarchy() ? 1 : 0;
            EXPECT_EQ(shown, 1) << levels[l] << " round " << round;
            // Both bounds are checked before the index is used: a choice of -1, the result for an
            // empty theme list, would turn into a huge number in the cast.
            ASSERT_GE(theme.chosen, 0);
            ASSERT_LT(size_t(theme.chosen), theme.skies.size());
            EXPECT_EQ(engine::Camera::main(t.world)->backgroundColor, theme.skies[size_t(theme.chosen)])
                << "the sky is the theme's";
            chosen[l].push_back(theme.chosen);
        }
    for (int l = 0; l < 2; ++l)
        EXPECT_GE(std::set<int>(chosen[l].begin(), chosen[l].end()).size(), 4u) << levels[l];
    // Rounds are compared pairwise, so both courses may use the same themes as long as they do not
    // meet in one round.
    for (int round = 0; round < 20; ++round)
        EXPECT_NE(chosen[0][size_t(round)], chosen[1][size_t(round)]) << "the two courses of round " << round;
}

TEST(RunnerThemes, ThemesAreLooksOnlyAndTheCourseKeepsItsColliders) {
    ThemedCourse t;
    for (const char* scene : {"Level_2", "Level_5"}) {
        RoundTheme& theme = t.load(scene, 0);
        for (const auto& root : theme.themes) {
            ASSERT_TRUE(root);
            EXPECT_EQ(collidersUnder(*root), 0u) << scene << ": " << root->name << " must not change the play";
        }
        // Exactly one collider each: a theme may neither take away the bounds of the course nor
        // add to them.
        for (const char* bare : {"Ground", "WallL", "WallR", "WallBack", "WallFar"}) {
            engine::Object* o = t.world.find(bare);
            ASSERT_TRUE(o) << scene << ": " << bare;
            EXPECT_EQ(collidersUnder(*o), 1u) << scene << ": " << bare << " still bounds the course";
        }
    }
}

TEST(RunnerThemes, ARoundPicksByTheVariantRuleShiftedByTheLevel) {
    struct Case {
        int round, offset, count, want;
    };
    // The expected index is (round + offset) modulo count: round 3 with offset 2 of 5 wraps to 0.
    // A single theme gives 0 for round 7, and a count of 0 gives -1 instead of a division by zero.
    const Case cases[] = {{0, 0, 5, 0}, {4, 0, 5, 4}, {5, 0, 5, 0}, {19, 0, 5, 4}, {0, 2, 5, 2}, {3, 2, 5, 0},
                          {7, 0, 1, 0}, {7, 0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundTheme::ThemeIndex(c.round, c.offset, c.count), c.want)
            << "round " << c.round << " offset " << c.offset << " of " << c.count;
}
