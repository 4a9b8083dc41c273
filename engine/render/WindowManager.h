#pragma once
// What the desktop's window manager does for a window before it is shown: whether one
// runs and takes a given request, and the frame it will put round the window.
struct SDL_Window;

namespace engine {

struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

class WindowManager {
public:
    // A window manager runs on this window's X server and lists `hint` (an EWMH atom
    // name such as "_NET_WM_STATE_FULLSCREEN") as supported. True off X11, where the
    // window system itself answers.
    static bool supports(SDL_Window* window, const char* hint);
    // The frame the window manager puts round `window`, asked before the window is
    // shown (SDL reads the borders as none until then): on X11 through
    // _NET_REQUEST_FRAME_EXTENTS, waiting up to `waitMs` for the answer; none where
    // there is no window manager. Elsewhere what SDL knows.
    static FrameBorders frameOf(SDL_Window* window, int waitMs = 1000);
};

}  // namespace engine
