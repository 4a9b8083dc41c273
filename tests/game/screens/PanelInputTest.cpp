/*
 * Drives started levels with simulated presses, drags and releases, and checks that an open panel
 * takes the pointer away from the level, that a press stays with what it began on, and that panels
 * close when a level is decided or its scene changes. A test builds a PlayingLevel, which boots
 * from a stored level number and waits for play to run, then feeds the input system and steps the
 * world so that a frame picks the input up. Results are read from the runner's position, velocity
 * and stick, or from the hand's aim, because levels differ in what the pointer controls. The panel
 * table pairs an opener with a closer so one test body can run over different kinds of panel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/hand/PlayerControl.h"
#include "game/hand/PlayerControl_2.h"
#include "game/runner/Player.h"
#include "tests/game/core/GameFixture.h"

using engine::Vec2;

namespace {

// A shipped level booted and started with its play button.
struct PlayingLevel : GameFixture {
    explicit PlayingLevel(int level) {
        // The level number goes into the store before boot(), so that the boot finds it there.
        store().setInt("Level", level);
        store().flush();
        started = boot();
        // The level's first frame registers the hand; a player's tap on Play comes later.
        step();
        input().click("PlayButton");
        // Play has six seconds of world time to begin. After that started turns false, which ends
        // the loop and lets the test's own assertion fail instead of hanging. A failed boot skips
        // the loop without reading GameManager::Instance.
        const double end = world.clock.time + 6;
        while (started && GameManager::Instance->gameState != GameState::Running) {
            if (world.clock.time > end) started = false;
            step();
        }
    }

    engine::Input& input() { return world.system<engine::Input>(); }
    Vec2 centreOf(const std::string& name) {
        engine::Object* o = world.find(name);
        auto* rt = o ? o->getComponent<engine::ui::RectTransform>() : nullptr;
        // A missing object or rect gives {-1, -1}, a point outside the screen's pixels, instead of
        // a null dereference.
        return rt ? rt->screenRect().center() : Vec2{-1, -1};
    }
    // Where a thumb lands on a control: in its middle, a little above the centre.
    Vec2 thumbOn(const std::string& name) {
        engine::Object* o = world.find(name);
        auto* rt = o ? o->getComponent<engine::ui::RectTransform>() : nullptr;
        if (!rt) return {-1, -1};
        const engine::ui::UiRect r = rt->screenRect();
        // Pixels run upward, so a rect 100 px high starting at y 200 gives 275, which is 25 px
        // above its centre at 250.
        return {r.center().x, r.min.y + 0.75f * r.size().y};
    }
    Player* runner() {
        // The player's own runner is told from the others by having a joystick; the result is null
        // on a level that has no such runner.
        for (Player* p : world.findComponents<Player>())
            if (p->joystick) return p;
        return nullptr;
    }
    // How far the level has answered the pointer: the runner's distance run and its
    // stick, or the hand's aim held.
    bool levelReacted(const engine::Vec3& runnerFrom) {
        // The stick is checked beside the distance because it can be deflected before the runner
        // has moved. When a runner exists, the hand is not consulted.
        if (Player* p = runner())
            return glm::length(p->object().position() - runnerFrom) > 1e-3f || p->joystick->direction() != Vec2{0, 0};
        // PlayerControl_2 is not consulted, so this helper suits levels 1 and 2; a level with
        // neither a runner nor a PlayerControl reads as no reaction.
        auto* hand = world.findComponent<PlayerControl>();
        return hand && (hand->isPressed || hand->isThrowing);
    }
    engine::Vec3 runnerAt() {
        Player* p = runner();
        // Without a runner the value is a mere placeholder: levelReacted ignores it and looks at
        // the hand.
        return p ? p->object().position() : engine::Vec3{0};
    }
    // Presses at `at`, drags 150 px to the right and holds, for `seconds`.
    void holdAndDrag(Vec2 at, double seconds) {
        // The press gets a frame of its own before the move turns it into a drag. The pointer is
        // still down on return, so the caller must release it before pressing again.
        input().press(at);
        step();
        input().move(at + Vec2{150, 0});
        run(seconds);
    }

    // False when the boot failed or play did not begin in time; tests assert it before they touch
    // the level.
    bool started = false;
};

// A missing object counts as not shown, so a mistyped name would satisfy an EXPECT_FALSE. The
// PanelState tests guard against that by first asserting that the panel they opened is shown.
bool shown(PlayingLevel& l, const char* name) {
    engine::Object* o = l.world.find(name);
    return o && o->activeInHierarchy();
}

using Opener = std::function<void(PlayingLevel&)>;

// Clicks take effect only in the next frame, while the notice and the advertisement change the
// world directly, so callers step after either kind. The advertisement's closer needs an open
// overlay to destroy.
const struct Panel {
    const char* name;
    Opener open;
    Opener close;
} kPanels[] = {
    {"shop", [](PlayingLevel& l) { l.input().click("ShopButton"); },
     [](PlayingLevel& l) { l.input().click("ShopBack"); }},
    {"settings", [](PlayingLevel& l) { l.input().click("SettingsButton"); },
     [](PlayingLevel& l) { l.input().click("SettingsClose"); }},
    {"notice", [](PlayingLevel&) { GameManager::Instance->noticePanel->setActive(true); },
     [](PlayingLevel&) { GameManager::Instance->noticePanel->setActive(false); }},
    {"advertisement", [](PlayingLevel& l) { engine::AdOverlay::openFullScreen(l.world, [] {}); },
     [](PlayingLevel& l) { l.world.destroy(engine::AdOverlay::find(l.world)->object()); }},
};

}  // namespace

TEST(PanelInput, AnOpenPanelTakesEveryTouchFromTheLevel) {
    // Level 1 answers through the hand and level 2 through the runner. A fresh level for each
    // panel keeps one case from affecting the next.
    for (int level : {1, 2})
        for (const Panel& panel : kPanels) {
            PlayingLevel l(level);
            ASSERT_TRUE(l.started) << "Level_" << level;
            panel.open(l);
            l.step();
            // Sampled once the panel has had its frame. All three presses are measured against
            // this one position, so slow drift adds up and is noticed.
            const engine::Vec3 from = l.runnerAt();
            for (Vec2 at : {Vec2{360, 640}, Vec2{360, 150}, Vec2{100, 1100}}) {
                l.holdAndDrag(at, 0.4);
                EXPECT_FALSE(l.levelReacted(from)) << "Level_" << level << " " << panel.name << " press at " << at.x
                                                   << "," << at.y;
                l.input().release();
                l.step();
            }
            EXPECT_EQ(GameManager::Instance->gameState, GameState::Running) << "Level_" << level << " " << panel.name;
        }
}

// A button keeps its press through the drag that follows, while the stick and the bare level turn
// the same drag into movement. The game must still be running after the release, which shows that
// holding and dragging off did not count as a restart.
TEST(PanelInput, APressBelongsToWhatItBeganOn) {
    struct Case {
        const char* what;
        int level;
        const char* pressOn;  // a control, or none for the bare level
        bool levelMoves;
    };
    const Case cases[] = {
        {"a press held on the shop button", 2, "ShopButton", false},
        {"a press held on the retry button", 2, "RetryButton", false},
        {"a press held on the settings button", 1, "SettingsButton", false},
        {"a press on the joystick runs and steers", 2, "Joystick", true},
        {"a press on the bare screen runs", 2, nullptr, true},
    };
    for (const Case& c : cases) {
        PlayingLevel l(c.level);
        ASSERT_TRUE(l.started) << c.what;
        const engine::Vec3 from = l.runnerAt();
        const Vec2 at = c.pressOn ? l.thumbOn(c.pressOn) : Vec2{360, 700};
        l.holdAndDrag(at, 0.3);
        EXPECT_EQ(l.levelReacted(from), c.levelMoves) << c.what;
        l.input().release();
        l.step();
        EXPECT_EQ(GameManager::Instance->gameState, GameState::Running) << c.what << ": nothing opened or restarted";
    }

    // A drag begun in the level is not stolen by a control it crosses.
    PlayingLevel l(2);
    ASSERT_TRUE(l.started);
    // The drag has to end on the button itself, so that the release falls where a click could be
    // mistaken for one.
    const Vec2 shop = l.centreOf("ShopButton");
    l.input().press({360, 700});
    l.run(0.2);
    l.input().move(shop);
    l.run(0.1);
    l.input().release(shop);
    l.step();
    EXPECT_FALSE(shown(l, "ShopPanel")) << "the shop did not open";
    // The level owns this press, so it must also get the release, even over a button; otherwise
    // the runner would go on running.
    EXPECT_LT(glm::length(l.runner()->mRigidbody->velocity()), 1e-6f) << "the release reached the runner";
}

TEST(PanelInput, APanelOpeningUnderAHeldPressStopsTheRunnerAndTheStick) {
    PlayingLevel l(2);
    ASSERT_TRUE(l.started);
    l.holdAndDrag(l.thumbOn("Joystick"), 0.3);
    // The runner must be moving first, or its later standstill would prove nothing.
    ASSERT_GT(glm::length(l.runner()->mRigidbody->velocity()), 0.0f);
    engine::AdOverlay::openFullScreen(l.world, [] {});
    l.step();
    // Sampled a frame after the overlay opens, leaving that frame for the stop itself. The finger
    // is never lifted, so the release cannot be what halts the runner.
    const engine::Vec3 stopped = l.runnerAt();
    l.run(0.3);
    EXPECT_LT(glm::length(l.runner()->mRigidbody->velocity()), 1e-6f);
    EXPECT_FALSE(l.levelReacted(stopped));
}

namespace {

// What either hand controller shows of its aim.
struct AimView {
    // The defaults describe an idle hand with no rotation, and are what aimOf returns when the
    // level has neither controller.
    bool pressed = false, throwing = false, marker = false, line = false;
    engine::Quat turn{1, 0, 0, 0};
};

AimView aimOf(PlayingLevel& l) {
    AimView v;
    // A generic lambda, because the two controllers are separate types that share these member
    // names.
    auto look = [&](auto* c) {
        v.pressed = c->isPressed;
        v.throwing = c->isThrowing;
        v.marker = c->crossHair && c->crossHair->activeInHierarchy();
        // The line counts as drawn when its first two points lie apart, so a preview collapsed
        // onto one point reads as gone.
        v.line = c->line && glm::length(c->line->getPosition(1) - c->line->getPosition(0)) > 1e-4f;
        v.turn = c->object().rotation();
    };
    if (auto* c = l.world.findComponent<PlayerControl>()) look(c);
    else if (auto* c2 = l.world.findComponent<PlayerControl_2>()) look(c2);
    return v;
}

}  // namespace

TEST(PanelInput, APanelOpeningMidAimEndsTheAimWithoutAThrow) {
    // Level_1 aims with PlayerControl, Level_4 with PlayerControl_2.
    for (int level : {1, 4})
        for (const Panel& panel : kPanels) {
            const std::string what = "Level_" + std::to_string(level) + " " + panel.name;
            PlayingLevel l(level);
            ASSERT_TRUE(l.started) << what;
            ASSERT_TRUE(l.world.findComponent<PlayerControl>() || l.world.findComponent<PlayerControl_2>()) << what;
            const Vec2 at{360, 560};
            l.input().press(at);
            l.step();
            l.input().move(at + Vec2{120, 80});
            l.run(0.3);
            // The aim must really be under way, with marker and line out, or their absence under
            // the panel would mean nothing.
            const AimView aiming = aimOf(l);
            ASSERT_TRUE(aiming.pressed && aiming.marker && aiming.line)
                << what << ": aiming before the panel: " << aiming.pressed << aiming.marker << aiming.line;

            panel.open(l);
            // A tapped button opens its panel in that frame; the next layout finds it open.
            l.step();
            l.step();
            const AimView cut = aimOf(l);
            EXPECT_FALSE(cut.pressed) << what;
            EXPECT_FALSE(cut.marker) << what << ": the aim marker stays";
            EXPECT_FALSE(cut.line) << what << ": the rope preview stays";
            // The finger goes on dragging over the panel and lets go there.
            l.input().move(at + Vec2{-200, -150});
            l.run(0.3);
            // Exact equality is meant: the rotation may not change at all while the pointer moves
            // over the panel.
            EXPECT_TRUE(aimOf(l).turn == cut.turn) << what << ": the hand follows the pointer";
            l.input().release();
            l.run(1.0);
            const AimView after = aimOf(l);
            EXPECT_FALSE(after.throwing) << what << ": the release over the panel threw";
            EXPECT_FALSE(after.pressed || after.marker || after.line) << what << ": the hand is not idle";

            // Input has to come back once the panel is gone. A hand left deaf to the pointer would
            // pass the checks above and fail here.
            panel.close(l);
            l.run(0.2);
            l.input().press(at);
            l.step();
            l.input().move(at + Vec2{60, 40});
            l.run(0.2);
            l.input().release();
            l.run(0.1);
            EXPECT_TRUE(aimOf(l).throwing) << what << ": a drag and release after the panel closed";
        }
}

namespace {

// The level's outcome, decided the way the level would decide it.
void decide(PlayingLevel& l, bool win) {
    // Looking components up by type name and calling them through the registry lets one helper
    // serve both kinds of level. The first match decides and ends the search, so the outcome is
    // given once.
    for (engine::Component* c : l.world.findComponents<engine::Component>())
        if (c->typeName() == "GreenLightRedLight" || c->typeName() == "LevelManager") {
            engine::ComponentRegistry::call(*c, win ? "Win" : "Lose");
            return;
        }
}

}  // namespace

TEST(PanelState, PanelsOverALevelCloseWhenItsOutcomeIsDecided) {
    struct Case {
        int level;
        bool win;
        const char* button;  // opens the panel
        const char* panel;
    };
    // Each panel meets one win and one loss, and so does each level, which covers these pairs in
    // four rows instead of all eight combinations.
    const Case cases[] = {{2, false, "ShopButton", "ShopPanel"},
                          {2, true, "SettingsButton", "SettingsRoot"},
                          {1, true, "ShopButton", "ShopPanel"},
                          {1, false, "SettingsButton", "SettingsRoot"}};
    for (const Case& c : cases) {
        PlayingLevel l(c.level);
        ASSERT_TRUE(l.started);
        l.input().click(c.button);
        l.step();
        ASSERT_TRUE(shown(l, c.panel)) << c.button;
        decide(l, c.win);
        l.step();
        EXPECT_FALSE(shown(l, c.panel)) << "Level_" << c.level << ": " << c.panel << " at the outcome";
        // Before the results screen comes, neither button opens anything.
        for (const char* b : {"ShopButton", "SettingsButton"}) {
            l.input().click(b);
            l.step();
        }
        EXPECT_FALSE(shown(l, "ShopPanel")) << "Level_" << c.level;
        EXPECT_FALSE(shown(l, "SettingsRoot")) << "Level_" << c.level;
        ASSERT_TRUE(l.runUntilScene(c.win ? "Win" : "Lose", 6));
        l.step();
        EXPECT_FALSE(shown(l, "ShopPanel")) << "Level_" << c.level << " on the results screen";
        EXPECT_FALSE(shown(l, "SettingsRoot")) << "Level_" << c.level << " on the results screen";
    }
}

TEST(PanelState, ASceneChangeClosesThePanelsButNotAnAdvertisement) {
    for (const char* panel : {"ShopPanel", "SettingsRoot", "NoticePanel"}) {
        PlayingLevel l(1);
        ASSERT_TRUE(l.started);
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(panel) == "ShopPanel") l.input().click("ShopButton");
        if (std::string(panel) == "SettingsRoot") l.input().click("SettingsButton");
        if (std::string(panel) == "NoticePanel") GameManager::Instance->noticePanel->setActive(true);
        l.step();
        // The advertisement opens on top of the panel, so a single scene change shows that one
        // closes and the other stays.
        engine::AdOverlay::openFullScreen(l.world, [] {});
        l.step();
        ASSERT_TRUE(shown(l, panel));
        l.world.loadScene("Level_3");
        ASSERT_TRUE(l.runUntilScene("Level_3", 1));
        l.step();
        EXPECT_FALSE(shown(l, panel)) << panel;
        EXPECT_NE(engine::AdOverlay::find(l.world), nullptr) << "the advertisement stays over the change";
        // The shop put the level's canvases away while open; the new level's are all shown.
        for (auto* c : l.world.findComponents<engine::ui::Canvas>()) EXPECT_TRUE(c->enabled()) << c->object().name;
    }
}
