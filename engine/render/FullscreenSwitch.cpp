/*
 * Switches a window to fullscreen and back, either through SDL or, where no window manager would
 * act on the request, by stretching the borderless window over its display. `covering_` records
 * that the second way is in force, so that leaving undoes it by hand.
 */
#include "engine/render/FullscreenSwitch.h"

#include <SDL.h>

#include "engine/render/WindowManager.h"

namespace engine {

bool FullscreenSwitch::windowManagerTakesFullscreen(SDL_Window* window) {
    return WindowManager::supports(window, "_NET_WM_STATE_FULLSCREEN");
}

bool FullscreenSwitch::set(SDL_Window* window, bool fullscreen) {
    error_.clear();
    if (fullscreen && !covering_ && !windowManagerTakesFullscreen(window)) {
        // The display is looked up before anything is changed, so a failure here leaves the window
        // as it was.
        const int index = SDL_GetWindowDisplayIndex(window);
        SDL_Rect screen{0, 0, 0, 0};
        if (index < 0 || SDL_GetDisplayBounds(index, &screen) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        // Must be read before the border, place and size change, as these values are what leaving
        // fullscreen restores.
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        SDL_RaiseWindow(window);
        covering_ = true;
        return true;
    }
    if (!fullscreen && covering_) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        covering_ = false;
        return true;
    }
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
