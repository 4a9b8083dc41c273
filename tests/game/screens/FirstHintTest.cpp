/*
 * Follows the first-play hint through the shipped levels: which kind a level gets, when its finger
 * is on screen and what marks it as learned. Level 1 teaches the throw and level 2 the run; either
 * hint waits for the play button and is stored as learned after the first throw or the first red
 * light. The store is filled and flushed before the boot where a test needs another level. Scenes
 * are reloaded to make the game choose the hint afresh.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/hand/PlayerControl.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/screens/FirstHint.h"
#include "tests/game/core/GameFixture.h"

// The shipped first levels, booted from the store as a player finds them.
namespace {

struct HintFixture : GameFixture {
    // The hint is looked up on each call because a reload replaces it, and a kept pointer would
    // dangle.
    FirstHint* hint() { return world.findComponent<FirstHint>(); }
    bool shown() {
        FirstHint* h = hint();
        // No hint, or one without a root, counts as not shown. Asking for the whole hierarchy also
        // catches a root hidden by a parent.
        return h && h->root && h->root->activeInHierarchy();
    }
    void play() {
        world.system<engine::Input>().click("PlayButton");
        run(2.5);  // the hand's slide-in, or the runner camera's move into play
    }
    void reload(const std::string& scene) {
        world.loadScene(scene);
        step();
        step();
    }
};

}  // namespace

TEST(FirstHint, Level1ShowsTheFingerFromPlayUntilTheFirstThrowOncePerInstall) {
    HintFixture f;
    ASSERT_TRUE(f.boot());
    f.step();
    ASSERT_EQ(f.world.activeSceneName(), "Level_1");
    ASSERT_TRUE(f.hint());
    EXPECT_EQ(f.hint()->kind(), FirstHint::Kind::Throw);
    EXPECT_FALSE(f.shown()) << "the play button comes first";
    f.play();
    EXPECT_TRUE(f.shown());
    EXPECT_EQ(f.hint()->label->text, "drag to aim, let go to throw");
    PlayerControl* hand = GameManager::Instance->player.get();
    ASSERT_TRUE(hand);
    // The hand's handlers are called directly, and the step after each lets the hint see the
    // change.
    hand->OnPointerDown();
    f.step();
    EXPECT_FALSE(f.shown()) << "out of the way while aiming";
    hand->OnPointerUp();
    f.step();
    EXPECT_FALSE(f.shown());
    EXPECT_EQ(f.store().getInt(FirstHint::KEY_HINT_THROW, 0), 1) << "learned";

    // The next start, even before any win, has no hint; a reset of progress (no "Level"
    // in the store) brings it back.
    EXPECT_EQ(f.store().getInt("Level", 0), 1) << "the progress went in with the lesson";
    f.reload("Level_1");
    EXPECT_EQ(f.hint()->kind(), FirstHint::Kind::None);
    // Only the level is deleted and the learned key stays at 1, so this shows that missing
    // progress outweighs a learned hint. That is why the lesson has to store the level too:
    // otherwise the next start would look like a reset.
    f.store().deleteKey("Level");
    f.store().flush();
    f.reload("Level_1");
    EXPECT_EQ(f.hint()->kind(), FirstHint::Kind::Throw);
}

TEST(FirstHint, Level2HoldsTheFingerUntilTheFirstRedAndOtherLevelsHaveNone) {
    HintFixture f;
    f.store().setInt("Level", 2);
    f.store().flush();
    ASSERT_TRUE(f.boot());
    f.step();
    ASSERT_TRUE(f.hint());
    EXPECT_EQ(f.hint()->kind(), FirstHint::Kind::Run);
    f.play();
    ASSERT_TRUE(GreenLightRedLight::Instance);
    ASSERT_TRUE(GreenLightRedLight::Instance->isGreenLight);
    EXPECT_TRUE(f.shown());
    EXPECT_EQ(f.hint()->label->text, "hold to run \u2014 let go on red");
    // At 60 steps a second this waits ten seconds at most, then the assertion below reports a
    // light that stayed green.
    for (int i = 0; i < 60 * 10 && GreenLightRedLight::Instance->isGreenLight; ++i) f.step();
    ASSERT_FALSE(GreenLightRedLight::Instance->isGreenLight) << "a red light within 10 s";
    // One more frame lets the hint react to the light that has just changed.
    f.step();
    EXPECT_FALSE(f.shown());
    EXPECT_EQ(f.store().getInt(FirstHint::KEY_HINT_RUN, 0), 1);

    for (const char* level : {"Level_3", "Level_4", "Level_5"}) {
        f.reload(level);
        ASSERT_TRUE(f.hint()) << level;
        EXPECT_EQ(f.hint()->kind(), FirstHint::Kind::None) << level;
    }
}
