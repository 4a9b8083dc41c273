/*
 * Draws the win screen offscreen and checks colours at chosen points, along with the texts shown
 * there. LookFixture ties the test world to a shared display, opens the scene with ads started,
 * and its draw() renders one frame and reads the pixels back. The tests move the scene on by
 * pressing buttons and stepping, then sample the image at the centres of named objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/WinScene.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// The win screen drawn offscreen at the reference size. Set GRABDASH_SHOTS to a folder
// to keep the pictures and look at them.
struct LookFixture : ScreensFixture {
    engine::Display* display = rendertest::sharedDisplay();

    LookFixture() {
        // The fixed size matters to the sample points: (360, 640) is the middle of the screen only
        // at 720 by 1280.
        display->setSize(720, 1280);
        display->attachWorld(&world);
        world.system<engine::Renderer>().setDisplay(display);
        game->currentMoney = 1200;
        startAds();
        open("Win");
    }
    // The display is shared and outlives this fixture, so it must let go of the world. This body
    // runs before the inherited world is destroyed.
    ~LookFixture() { display->detachWorld(&world); }

    engine::Image draw(const char* name) {
        world.system<engine::Renderer>().renderFrame();
        engine::Image img = display->readPixels();
        if (const char* dir = std::getenv("GRABDASH_SHOTS"))
            img.writePng((std::filesystem::path(dir) / name).string());
        return img;
    }
    // Colour at a screen point (after draw(), which lays the screen out) (pixels, y up).
    static engine::Vec4 at(const engine::Image& img, engine::Vec2 p) {
        // Image rows count from the top while screen points count from the bottom: at height 1280,
        // y = 0 reads row 1279.
        return img.at(int(p.x), img.height - 1 - int(p.y));
    }
    engine::Vec2 centre(const std::string& path) {
        auto* rt = world.find(path)->getComponent<engine::ui::RectTransform>();
        return rt->screenRect().center();
    }
};

// Blue must beat red by a clear margin, so white does not pass: 1 > 1.25 is false.
bool bluish(engine::Vec4 c) { return c.z > c.x + 0.25f; }

}  // namespace

TEST(ScreensLook, MidCountUpTheDiamondsAreInFlightAndTheBalanceHasRisen) {
    REQUIRE_GL();
    LookFixture f;
    auto* win = f.world.findComponent<WinScene>();
    const engine::Vec2 prize = f.centre("Canvas/Prize/Art/BigDiamond");
    EXPECT_TRUE(bluish(LookFixture::at(f.draw("win-waiting.png"), prize))) << "the prize diamond";

    f.press("ContinueButton");
    while (win->countJumpMoney < 3) f.step();
    engine::Object* flying = nullptr;
    for (int i = 0; i < 6 && !flying; ++i) {
        engine::Object* d = f.world.find("Canvas/Diamonds/Diamond" + std::to_string(i));
        if (d && d->activeSelf()) flying = d;
    }
    ASSERT_TRUE(flying) << "some diamonds are still on their way";
    const engine::Image img = f.draw("win-counting.png");
    // A reward of 200 in six whole shares gives 33 each, so three arrivals show 1000 + 99 = 1099.
    EXPECT_EQ(f.text("Canvas/Balance/Amount"), std::to_string(1000 + 3 * 33));
    EXPECT_TRUE(bluish(LookFixture::at(img, f.centre("Canvas/Diamonds/" + flying->name)))) << "a diamond in flight";
    EXPECT_FALSE(bluish(LookFixture::at(img, prize))) << "the prize gave way to its diamonds";
    // The heading "Level reward" keeps its figure through the count-up and after it.
    for (bool counted : {false, true}) {
        if (counted)
            while (win->countJumpMoney < 6) f.step();
        EXPECT_TRUE(f.world.find("Canvas/Prize/Amount")->activeInHierarchy()) << (counted ? "counted" : "counting");
        EXPECT_EQ(f.text("Canvas/Prize/Amount"), "+200") << (counted ? "counted" : "counting");
    }
}

TEST(ScreensLook, ARewardedAdvertisementCoversTheScreenWithItsCloseButton) {
    REQUIRE_GL();
    LookFixture f;
    f.press("RewardButton");
    f.run(1);
    const engine::Image img = f.draw("win-rewarded-ad.png");
    const engine::Vec4 card = LookFixture::at(img, {360, 640});
    EXPECT_TRUE(card.x > 0.5f && card.y > 0.2f && card.y < card.x && card.z < 0.1f) << "the advertisement's orange card";
    // With y up, subtracting 44 samples below the control's centre, not on it.
    const engine::Vec4 close = LookFixture::at(img, f.centre("AdOverlay/AdClose") - engine::Vec2(0, 44));
    EXPECT_GT(close.x + close.y + close.z, 2.0f) << "the close button, top right";
    EXPECT_FALSE(bluish(LookFixture::at(img, f.centre("Canvas/Prize/Art/BigDiamond")))) << "the screen is covered";
}
