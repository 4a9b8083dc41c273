/*
 * Drives real levels through app::DesktopControls with hand-made SDL events and checks what the
 * game does in answer. Each test builds a ControlledLevel, which boots a level and puts the
 * controls ahead of every frame; send hands over an event, and frame or play lets the game react
 * to it. Many tests repeat one scenario for keyboard and controller, with a fresh level for each
 * case so that no held key or focus carries over.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/DesktopControls.h"
#include "app/QuitPrompt.h"
#include "app/WindowKeys.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/hand/PlayerControl.h"
#include "game/runner/Player.h"
#include "tests/game/core/GameFixture.h"

using engine::Vec3;

namespace {

// The rest of the event stays zeroed, so it carries no modifiers and is not marked as a repeat.
SDL_Event key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event button(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(b);
    return e;
}

// SDL gives sticks -32768 to 32767 and triggers 0 to 32767, so 32767 is a full push right or a
// trigger pulled all the way.
SDL_Event axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(a);
    e.caxis.value = value;
    return e;
}

// Stands in for letting go: a stick still held over when its controller disappears must count as
// at rest.
SDL_Event unplugged() {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = 0;
    return e;
}

// A shipped level, booted; the controls run before every frame as the window's do.
struct ControlledLevel : GameFixture {
    // The level number has to be in the store before boot, which is where the game starts up. The
    // result of boot is kept in a field because ASSERT macros cannot be used in a constructor, so
    // each test asserts booted itself.
    explicit ControlledLevel(int level) {
        store().setInt("Level", level);
        store().flush();
        booted = boot();
        frame();
    }

    void send(const SDL_Event& e) { controls.handleEvent(e); }
    void frame() {
        // The controls go first, so that input derived from held keys and sticks is there for the
        // step that follows.
        controls.update(1.0 / 60.0);
        step();
    }
    void play(double seconds) {
        // The small tolerance in the loop below keeps rounding in the summed clock from adding one
        // frame too many.
        const double end = world.clock.time + seconds;
        while (world.clock.time + 1e-9 < end) frame();
    }
    // Until the slide-in or the camera's move hands the level to the player.
    bool runningWithin(double seconds) {
        // The limit is in game time. A level that never starts makes this return false instead of
        // looping forever.
        const double end = world.clock.time + seconds;
        while (GameManager::Instance->gameState != GameState::Running) {
            if (world.clock.time > end) return false;
            frame();
        }
        return true;
    }
    // The runner under the player's control is the Player that has a joystick; null if the level
    // has none.
    Player* runner() {
        for (Player* p : world.findComponents<Player>())
            if (p->joystick) return p;
        return nullptr;
    }

    // The base fixture is built before this member and destroyed after it, so the world outlives
    // the controls that refer to it.
    app::DesktopControls controls{world};
    bool booted = false;
};

}  // namespace

TEST(DesktopControls, TheMainButtonStartsALevelFromReturnOrStart) {
    for (const SDL_Event& go : {key(SDLK_RETURN, true), button(SDL_CONTROLLER_BUTTON_START, true)}) {
        ControlledLevel l(1);
        ASSERT_TRUE(l.booted);
        // Half a second without input shows that the level waits, so the start seen below must
        // come from the event.
        l.play(0.5);
        EXPECT_NE(GameManager::Instance->gameState, GameState::Running) << "nothing starts by itself";
        l.send(go);
        EXPECT_TRUE(l.runningWithin(6)) << "event " << go.type;
    }
}

TEST(DesktopControls, BIsTheBackKey) {
    ControlledLevel l(1);
    ASSERT_TRUE(l.booted);
    // The click is given by the button's name, and the panel is looked at only after a frame has
    // handled it.
    l.world.system<engine::Input>().click("SettingsButton");
    l.frame();
    engine::Object* settings = l.world.find("SettingsRoot");
    ASSERT_TRUE(settings && settings->activeInHierarchy());
    l.send(button(SDL_CONTROLLER_BUTTON_B, true));
    l.frame();
    EXPECT_FALSE(settings->activeInHierarchy());
}

TEST(DesktopControls, RunnerRunsWhileHeldAndSteersWithTheSideKeys) {
    struct Case {
        const char* what;
        SDL_Event runDown, runUp, steerRight, steerRest;
    };
    // The third case ends its steering at 1000 of 32767, about 3 percent, because a real stick
    // seldom settles at exactly 0 and this must still count as rest. The last case never centres
    // the stick at all: the controller is unplugged instead.
    const Case cases[] = {
        {"Space and the right arrow", key(SDLK_SPACE, true), key(SDLK_SPACE, false), key(SDLK_RIGHT, true),
         key(SDLK_RIGHT, false)},
        {"Up and D", key(SDLK_UP, true), key(SDLK_UP, false), key(SDLK_d, true), key(SDLK_d, false)},
        {"a trigger and the left stick", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
         axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), axis(SDL_CONTROLLER_AXIS_LEFTX, 32767),
         axis(SDL_CONTROLLER_AXIS_LEFTX, 1000)},
        {"A and the left stick", button(SDL_CONTROLLER_BUTTON_A, true), button(SDL_CONTROLLER_BUTTON_A, false),
         axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), unplugged()},
    };
    for (const Case& c : cases) {
        ControlledLevel l(2);
        ASSERT_TRUE(l.booted) << c.what;
        // Level 2 is a runner level; Return starts it, and input is tried only once the player has
        // control.
        l.send(key(SDLK_RETURN, true));
        ASSERT_TRUE(l.runningWithin(8)) << c.what;
        Player* p = l.runner();
        ASSERT_TRUE(p && p->mRigidbody) << c.what;
        const Vec3 from = p->object().position();

        // The run input stays down until runUp, so the steering below is added to a run already
        // under way.
        l.send(c.runDown);
        l.play(0.5);
        EXPECT_GT(p->object().position().z - from.z, 0.2f) << c.what << ": runs";
        EXPECT_NEAR(p->object().forward().x, 0, 1e-3f) << c.what << ": straight on";

        l.send(c.steerRight);
        l.play(0.2);
        // Forward and right together give a direction of about (0.707, 0.707), hence equal x and
        // z. Equality alone would also hold for the opposite diagonal, at -0.707 each, so x must
        // exceed 0.5 too.
        const Vec3 facing = glm::normalize(p->object().forward());
        EXPECT_NEAR(facing.x, facing.z, 1e-3f) << c.what << ": 45 degrees to the right";
        EXPECT_GT(facing.x, 0.5f) << c.what;

        l.send(c.steerRest);
        l.send(c.runUp);
        l.frame();
        // The comparison is exact: one frame after both inputs are let go there may be no sliding
        // and no leftover tilt.
        EXPECT_EQ(p->mRigidbody->velocity(), Vec3(0, 0, 0)) << c.what << ": stops within the frame";
        EXPECT_EQ(p->joystick->direction(), engine::Vec2(0, 0)) << c.what << ": the stick at rest";
    }
}

TEST(DesktopControls, HeistHandAimsWithTheKeysOrRightStickAndThrows) {
    struct Case {
        const char* what;
        SDL_Event aimRight, aimRest, fire;
    };
    const Case cases[] = {
        {"the right arrow and Space", key(SDLK_RIGHT, true), key(SDLK_RIGHT, false), key(SDLK_SPACE, true)},
        {"the right stick and A", axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), axis(SDL_CONTROLLER_AXIS_RIGHTX, 0),
         button(SDL_CONTROLLER_BUTTON_A, true)},
    };
    for (const Case& c : cases) {
        ControlledLevel l(1);
        ASSERT_TRUE(l.booted) << c.what;
        l.send(key(SDLK_RETURN, true));
        ASSERT_TRUE(l.runningWithin(6)) << c.what;
        auto* hand = l.world.findComponent<PlayerControl>();
        ASSERT_TRUE(hand) << c.what;

        // 0.25 s at 600 px a second drags 150 px: 22.5 degrees to the right.
        l.send(c.aimRight);
        l.play(0.25);
        l.send(c.aimRest);
        l.frame();
        // Letting go of the aim leaves the hand pressed and pointing where it was; the throw waits
        // for the fire input.
        EXPECT_TRUE(hand->isPressed) << c.what << ": aiming";
        const Vec3 f = glm::normalize(hand->object().forward());
        // The angle is measured from +z toward +x, so right is positive. At 600 px a second one
        // frame drags 10 px, which is 1.5 degrees, so the tolerance allows for one frame more or
        // less.
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 22.5f, 1.5f) << c.what;

        l.send(c.fire);
        l.frame();
        EXPECT_FALSE(hand->isPressed) << c.what;
        EXPECT_TRUE(hand->isThrowing) << c.what << ": thrown";
    }
}

TEST(DesktopControls, AThrowWithoutAimingGoesStraightAhead) {
    ControlledLevel l(1);
    ASSERT_TRUE(l.booted);
    l.send(key(SDLK_RETURN, true));
    ASSERT_TRUE(l.runningWithin(6));
    auto* hand = l.world.findComponent<PlayerControl>();
    ASSERT_TRUE(hand);
    // No aim comes first, so this one press has to both take hold of the hand and throw it, with
    // no sideways drag to turn it.
    l.send(key(SDLK_SPACE, true));
    l.frame();
    l.send(key(SDLK_SPACE, false));
    l.play(0.1);
    EXPECT_TRUE(hand->isThrowing);
    const Vec3 f = glm::normalize(hand->object().forward());
    EXPECT_NEAR(f.x, 0, 1e-3f);
}

TEST(DesktopControls, TheFocusedControlIsWhatReturnOrAPresses) {
    struct Case {
        const char* what;
        SDL_Event move, press;
    };
    // Start and Return begin the level when nothing has the focus. In these cases a focused
    // control must take the press instead.
    const Case cases[] = {
        {"Tab and Return", key(SDLK_TAB, true), key(SDLK_RETURN, true)},
        {"the d-pad and A", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), button(SDL_CONTROLLER_BUTTON_A, true)},
        {"the down arrow and Start", key(SDLK_DOWN, true), button(SDL_CONTROLLER_BUTTON_START, true)},
    };
    for (const Case& c : cases) {
        ControlledLevel l(1);
        ASSERT_TRUE(l.booted) << c.what;
        l.world.system<engine::Input>().click("SettingsButton");
        l.frame();
        engine::Object* settings = l.world.find("SettingsRoot");
        ASSERT_TRUE(settings && settings->activeInHierarchy()) << c.what;
        auto& ui = l.world.system<engine::ui::UiSystem>();
        // The panel was opened by a click, and a click alone must not bring up the focus.
        EXPECT_EQ(ui.focused(), nullptr) << c.what << ": no focus before a key";

        // The panel's first control is its close button; Play, behind the panel, is out of reach.
        l.send(c.move);
        // No frame has run since the event: the focus moves while the event is being handled.
        ASSERT_NE(ui.focused(), nullptr) << c.what;
        EXPECT_EQ(ui.focused()->object().name, "SettingsClose") << c.what;
        l.send(c.press);
        l.frame();
        EXPECT_FALSE(settings->activeInHierarchy()) << c.what << ": the focused close button was pressed";
        // The press must be used up by the close button. Had it also reached the main button, the
        // level would have time to start here.
        l.play(0.5);
        EXPECT_NE(GameManager::Instance->gameState, GameState::Running) << c.what << ": not the main button";
    }
}

TEST(DesktopControls, TheArrowsMoveTheFocusOnlyWhileNoLevelIsPlayed) {
    for (const SDL_Event& arrow : {key(SDLK_RIGHT, true), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)}) {
        ControlledLevel l(1);
        ASSERT_TRUE(l.booted);
        auto& ui = l.world.system<engine::ui::UiSystem>();
        // With no focus yet, the first arrow does not step past anything; it only shows the focus
        // on the play button.
        l.send(arrow);
        ASSERT_NE(ui.focused(), nullptr) << "event " << arrow.type;
        EXPECT_EQ(ui.focused()->object().name, "PlayButton") << "the first move starts where Return would go";
        l.send(key(SDLK_RETURN, true));
        ASSERT_TRUE(l.runningWithin(6));

        // Whatever has the focus once the level runs, null included, is the value to compare with
        // after the arrow.
        engine::ui::PointerTarget* before = ui.focused();
        l.send(arrow);
        l.frame();
        auto* hand = l.world.findComponent<PlayerControl>();
        ASSERT_TRUE(hand);
        // The same arrow that moved the focus before the start now takes hold of the hand.
        EXPECT_TRUE(hand->isPressed) << "event " << arrow.type << ": the arrows aim while the level is played";
        EXPECT_EQ(ui.focused(), before) << "event " << arrow.type << ": and leave the focus alone";
    }
}

TEST(DesktopControls, ReturnOpensAPanelFromItsButtonAndTheFocusComesBackWhenItCloses) {
    ControlledLevel l(1);
    ASSERT_TRUE(l.booted);
    auto& ui = l.world.system<engine::ui::UiSystem>();
    // Tab from the first control: whichever it is, walk to the settings button.
    for (int i = 0; i < 12 && !(ui.focused() && ui.focused()->object().name == "SettingsButton"); ++i)
        l.send(key(SDLK_TAB, true));
    // The walk above gives up after 12 tabs, so a button that cannot be reached fails here and
    // does not hang the test.
    ASSERT_NE(ui.focused(), nullptr);
    ASSERT_EQ(ui.focused()->object().name, "SettingsButton");
    l.send(key(SDLK_RETURN, true));
    l.frame();
    engine::Object* settings = l.world.find("SettingsRoot");
    ASSERT_TRUE(settings && settings->activeInHierarchy());
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->object().name, "SettingsClose") << "the panel took the focus";
    // The focus is on the close button now, so the same key that opened the panel closes it.
    l.send(key(SDLK_RETURN, true));
    l.frame();
    EXPECT_FALSE(settings->activeInHierarchy());
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->object().name, "SettingsButton") << "and gave it back";
}

TEST(DesktopControls, ReturnRightAfterTheBackKeyPlaysOn) {
    ControlledLevel l(1);
    ASSERT_TRUE(l.booted);
    // Bringing up the focus first matters: Return must go to the prompt's own answer, not to the
    // control behind it that had the focus.
    l.send(key(SDLK_RIGHT, true));  // the ring is shown
    ASSERT_NE(l.world.system<engine::ui::UiSystem>().focused(), nullptr);
    app::pressBack(l.world);
    l.frame();
    ASSERT_TRUE(app::QuitPrompt::isOpen(l.world));
    l.send(key(SDLK_RETURN, true));
    l.frame();
    // The prompt has to close without a quit request; its closing alone would not tell the two
    // answers apart.
    EXPECT_FALSE(l.world.quitRequested);
    EXPECT_FALSE(app::QuitPrompt::isOpen(l.world)) << "the question was answered with Play on";
}
