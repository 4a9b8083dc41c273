#pragma once
// Puts a window in fullscreen and back. Where a window manager takes the request (any
// desktop), SDL's own desktop fullscreen is used; on a bare X server nobody would act
// on it while SDL took the window for grown, so the window itself is made to cover its
// screen, borderless, and put back where it was.
#include <SDL_rect.h>

#include <string>

struct SDL_Window;

namespace engine {

class FullscreenSwitch {
public:
    // False, with error() set and the window as it was, when the switch failed.
    bool set(SDL_Window* window, bool fullscreen);
    const std::string& error() const { return error_; }

    // Whether the window system answers a fullscreen request on this window's own
    // behalf (false only for an X server with no window manager that supports it).
    static bool windowManagerTakesFullscreen(SDL_Window* window);

private:
    bool covering_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
    std::string error_;
};

}  // namespace engine
