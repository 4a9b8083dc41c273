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
#include "game/runner/Player.h"
#include "tests/game/core/GameFixture.h"

using engine::Vec2;

namespace {

// A shipped level booted and started with its play button.
struct PlayingLevel : GameFixture {
    explicit PlayingLevel(int level) {
        store().setInt("Level", level);
        store().flush();
        started = boot();
        input().click("PlayButton");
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
        return rt ? rt->screenRect().center() : Vec2{-1, -1};
    }
    // Where a thumb lands on a control: in its middle, a little above the centre.
    Vec2 thumbOn(const std::string& name) {
        engine::Object* o = world.find(name);
        auto* rt = o ? o->getComponent<engine::ui::RectTransform>() : nullptr;
        if (!rt) return {-1, -1};
        const engine::ui::UiRect r = rt->screenRect();
        return {r.center().x, r.min.y + 0.75f * r.size().y};
    }
    Player* runner() {
        for (Player* p : world.findComponents<Player>())
            if (p->joystick) return p;
        return nullptr;
    }
    // How far the level has answered the pointer: the runner's distance run and its
    // stick, or the hand's aim held.
    bool levelReacted(const engine::Vec3& runnerFrom) {
        if (Player* p = runner())
            return glm::length(p->object().position() - runnerFrom) > 1e-3f || p->joystick->direction() != Vec2{0, 0};
        auto* hand = world.findComponent<PlayerControl>();
        return hand && (hand->isPressed || hand->isThrowing);
    }
    engine::Vec3 runnerAt() {
        Player* p = runner();
        return p ? p->object().position() : engine::Vec3{0};
    }
    // Presses at `at`, drags 150 px to the right and holds, for `seconds`.
    void holdAndDrag(Vec2 at, double seconds) {
        input().press(at);
        step();
        input().move(at + Vec2{150, 0});
        run(seconds);
    }

    bool started = false;
};

bool shown(PlayingLevel& l, const char* name) {
    engine::Object* o = l.world.find(name);
    return o && o->activeInHierarchy();
}

using Opener = std::function<void(PlayingLevel&)>;

const struct Panel {
    const char* name;
    Opener open;
} kPanels[] = {
    {"shop", [](PlayingLevel& l) { l.input().click("ShopButton"); }},
    {"settings", [](PlayingLevel& l) { l.input().click("SettingsButton"); }},
    {"notice", [](PlayingLevel&) { GameManager::Instance->noticePanel->setActive(true); }},
    {"advertisement", [](PlayingLevel& l) { engine::AdOverlay::openFullScreen(l.world, [] {}); }},
};

}  // namespace

TEST(PanelInput, AnOpenPanelTakesEveryTouchFromTheLevel) {
    for (int level : {1, 2})
        for (const Panel& panel : kPanels) {
            PlayingLevel l(level);
            ASSERT_TRUE(l.started) << "Level_" << level;
            panel.open(l);
            l.step();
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
    const Vec2 shop = l.centreOf("ShopButton");
    l.input().press({360, 700});
    l.run(0.2);
    l.input().move(shop);
    l.run(0.1);
    l.input().release(shop);
    l.step();
    EXPECT_FALSE(shown(l, "ShopPanel")) << "the shop did not open";
    EXPECT_LT(glm::length(l.runner()->mRigidbody->velocity()), 1e-6f) << "the release reached the runner";
}

TEST(PanelInput, APanelOpeningUnderAHeldPressStopsTheRunnerAndTheStick) {
    PlayingLevel l(2);
    ASSERT_TRUE(l.started);
    l.holdAndDrag(l.thumbOn("Joystick"), 0.3);
    ASSERT_GT(glm::length(l.runner()->mRigidbody->velocity()), 0.0f);
    engine::AdOverlay::openFullScreen(l.world, [] {});
    l.step();
    const engine::Vec3 stopped = l.runnerAt();
    l.run(0.3);
    EXPECT_LT(glm::length(l.runner()->mRigidbody->velocity()), 1e-6f);
    EXPECT_FALSE(l.levelReacted(stopped));
}

namespace {

// The level's outcome, decided the way the level would decide it.
void decide(PlayingLevel& l, bool win) {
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
        if (std::string(panel) == "ShopPanel") l.input().click("ShopButton");
        if (std::string(panel) == "SettingsRoot") l.input().click("SettingsButton");
        if (std::string(panel) == "NoticePanel") GameManager::Instance->noticePanel->setActive(true);
        l.step();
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
