/*
 * Turns SDL key presses into window actions and carries out the back action: the UI gets it first,
 * and the quit prompt opens when the UI has nothing to do with it.
 */
#include "app/WindowKeys.h"

#include <SDL.h>

#include "app/QuitPrompt.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace app {

WindowKey windowKeyOf(const SDL_Event& e) {
    // A held key sends repeats; without this test it would flip fullscreen back and forth.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return WindowKey::None;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return WindowKey::ToggleFullscreen;
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return WindowKey::Back;
    return WindowKey::None;
}

void pressBack(engine::World& world) {
    if (!world.system<engine::ui::UiSystem>().back()) QuitPrompt::open(world);
}

}  // namespace app
