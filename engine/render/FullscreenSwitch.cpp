#include "engine/render/FullscreenSwitch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
int ignoreXError(::Display*, XErrorEvent*) { return 0; }

// The first 32-bit item of a window property of the given type, or 0.
unsigned long firstItem(::Display* d, ::Window w, Atom property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long item = 0;
    if (XGetWindowProperty(d, w, property, 0, 1, False, type, &actual, &format, &count, &after, &data) == Success &&
        actual == type && format == 32 && count == 1)
        item = reinterpret_cast<unsigned long*>(data)[0];
    if (data) XFree(data);
    return item;
}

// A window manager is there when the root names a check window that names itself
// (a stale name left by one that has quit names nothing, or a window that is gone).
bool supportsFullscreen(::Display* d) {
    const ::Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window wm = firstItem(d, root, check, XA_WINDOW);
    if (!wm) return false;
    XSync(d, False);
    int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler(ignoreXError);
    const bool alive = firstItem(d, wm, check, XA_WINDOW) == wm;
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!alive) return false;

    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, root, supported, 0, 4096, False, XA_ATOM, &actual, &format, &count, &after, &data) ==
            Success &&
        actual == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return found;
}
#endif

}  // namespace

bool FullscreenSwitch::windowManagerTakesFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return supportsFullscreen(info.info.x11.display);
#else
    (void)window;
#endif
    return true;
}

bool FullscreenSwitch::set(SDL_Window* window, bool fullscreen) {
    error_.clear();
    if (fullscreen && !covering_ && !windowManagerTakesFullscreen(window)) {
        const int index = SDL_GetWindowDisplayIndex(window);
        SDL_Rect screen{0, 0, 0, 0};
        if (index < 0 || SDL_GetDisplayBounds(index, &screen) != 0) {
            error_ = SDL_GetError();
            return false;
        }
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
