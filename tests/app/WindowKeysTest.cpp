/*
 * Checks the window's own keys in two parts. The first maps single SDL events to a WindowKey
 * without any game; the second boots the game once and sends pressBack through everything it can
 * close, down to the prompt that asks before quitting.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/QuitPrompt.h"
#include "app/WindowKeys.h"
#include "engine/input/Input.h"
#include "engine/services/AdOverlay.h"
#include "game/core/GameManager.h"
#include "tests/game/core/GameFixture.h"

namespace {

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A name that is not found counts as not shown, so a panel may be either hidden or removed.
bool shown(engine::World& world, const char* name) {
    engine::Object* o = world.find(name);
    return o && o->activeInHierarchy();
}

}  // namespace

TEST(WindowKeys, F11AndAltEnterToggleFullscreenAndEscIsBack) {
    struct Case {
        const char* what;
        SDL_Event event;
        app::WindowKey key;
    };
    // Either Alt works with either Enter. A held F11 sends repeats, which must give None or the
    // window would keep flipping.
    const Case cases[] = {
        {"F11", key(SDLK_F11), app::WindowKey::ToggleFullscreen},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), app::WindowKey::ToggleFullscreen},
        {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_RALT), app::WindowKey::ToggleFullscreen},
        {"Enter alone", key(SDLK_RETURN), app::WindowKey::None},
        {"Esc", key(SDLK_ESCAPE), app::WindowKey::Back},
        {"a held F11 repeating", key(SDLK_F11, KMOD_NONE, true), app::WindowKey::None},
        {"another key", key(SDLK_SPACE), app::WindowKey::None},
    };
    for (const Case& c : cases) EXPECT_EQ(app::windowKeyOf(c.event), c.key) << c.what;
}

TEST(WindowKeys, BackClosesTheTopmostPanelOrAsksBeforeQuitting) {
    GameFixture f;
    ASSERT_TRUE(f.boot());
    auto& input = f.world.system<engine::Input>();
    struct Case {
        const char* panel;
        void (*open)(GameFixture&);
    };
    const Case cases[] = {
        {"ShopPanel", [](GameFixture& g) { g.world.system<engine::Input>().click("ShopButton"); }},
        {"SettingsRoot", [](GameFixture& g) { g.world.system<engine::Input>().click("SettingsButton"); }},
        {"NoticePanel", [](GameFixture&) { GameManager::Instance->noticePanel->setActive(true); }},
    };
    // The cases share one game, so each panel must be closed again before the next is opened.
    for (const Case& c : cases) {
        c.open(f);
        f.step();
        ASSERT_TRUE(shown(f.world, c.panel)) << c.panel;
        app::pressBack(f.world);
        f.step();
        EXPECT_FALSE(shown(f.world, c.panel)) << c.panel;
        EXPECT_FALSE(app::QuitPrompt::isOpen(f.world)) << c.panel << ": one back closes one panel";
    }

    bool adClosed = false;
    // Declared ahead of the call because the close callback captures it by reference. It is set
    // only when openFullScreen returns, so the callback must not run before that.
    engine::Object* ad = nullptr;
    ad = &engine::AdOverlay::openFullScreen(f.world, [&] {
             adClosed = true;
             f.world.destroy(*ad);
         }).object();
    f.step();
    app::pressBack(f.world);
    // Checked without a step in between: the callback runs inside pressBack itself.
    EXPECT_TRUE(adClosed) << "the advertisement closes as with its X";

    // Nothing open: it asks; back again keeps playing; Quit ends the run.
    f.run(0.1);
    app::pressBack(f.world);
    f.step();
    EXPECT_TRUE(app::QuitPrompt::isOpen(f.world));
    EXPECT_FALSE(f.world.quitRequested);
    // The second back answers the prompt, so it must neither quit nor leave the question open.
    app::pressBack(f.world);
    f.step();
    EXPECT_FALSE(app::QuitPrompt::isOpen(f.world));
    EXPECT_FALSE(f.world.quitRequested);
    // The prompt was closed above and has to be opened again before its quit button can be
    // clicked.
    app::pressBack(f.world);
    f.step();
    input.click(app::QuitPrompt::kQuitName);
    f.step();
    EXPECT_TRUE(f.world.quitRequested);
}
