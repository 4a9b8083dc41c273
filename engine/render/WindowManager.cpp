/*
 * Asks the X11 window manager, through window properties, whether it runs, which hints it takes
 * and what frame it gives a window. Both public calls first get the X display and window id from
 * SDL; where there are none, they answer with a default or with what SDL reports. Support is read
 * over SDL's own connection, but the frame is requested over a second one, and only after the
 * manager lists that request as supported. On X11, no answer in time means zero borders.
 */
#include "engine/render/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#endif

namespace engine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's default error handler ends the process, so this one takes its place while a window that
// may be gone is queried; the failed call then simply yields no items.
int ignoreXError(::Display*, XErrorEvent*) { return 0; }

// Up to `most` 32-bit items of a window property of the given type; how many were read.
unsigned long items(::Display* d, ::Window w, Atom property, Atom type, unsigned long* out, unsigned long most) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long read = 0;
    // Xlib hands back format 32 data as an array of longs, 8 bytes each on 64-bit Linux, so the
    // cast is to unsigned long and not to a 32-bit type. An absent property, or one of another
    // type, still gives Success, hence the further tests.
    if (XGetWindowProperty(d, w, property, 0, long(most), False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        actual == type && format == 32)
        for (; read < count && read < most; ++read) out[read] = reinterpret_cast<unsigned long*>(data)[read];
    if (data) XFree(data);
    return read;
}

// A window manager is there when the root names a check window that names itself
// (a stale name left by one that has quit names nothing, or a window that is gone),
// and it takes the hint when the root lists it as supported.
bool managerSupports(::Display* d, const char* hint) {
    const ::Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    unsigned long wm = 0, self = 0;
    if (!items(d, root, check, XA_WINDOW, &wm, 1) || !wm) return false;
    // The error handler is process-wide and errors arrive late, so this sync delivers those of
    // earlier requests to the previous handler before it is swapped out.
    XSync(d, False);
    int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler(ignoreXError);
    const bool alive = items(d, ::Window(wm), check, XA_WINDOW, &self, 1) && self == wm;
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!alive) return false;

    const Atom wanted = XInternAtom(d, hint, False);
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, root, supported, 0, 4096, False, XA_ATOM, &actual, &format, &count, &after, &data) ==
            Success &&
        actual == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

bool x11Window(SDL_Window* window, ::Display*& display, ::Window& id) {
    SDL_SysWMinfo info;
    // SDL checks this version to know which struct layout the caller was built with, so it must be
    // filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}

// The manager's answer arrives as a change of the window's _NET_FRAME_EXTENTS (left,
// right, top, bottom). Asked on a connection of our own, so that SDL's events stay SDL's.
bool askFrame(const char* displayName, ::Window window, int waitMs, FrameBorders& out) {
    ::Display* d = XOpenDisplay(displayName);
    if (!d) return false;
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    // Selected before the request goes out, so that an answer cannot slip by unseen.
    XSelectInput(d, window, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(d);
    unsigned long v[4] = {0, 0, 0, 0};
    bool known = items(d, window, extents, XA_CARDINAL, v, 4) == 4;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!known) {
        // The queue is drained before sleeping, because events Xlib has already read off the
        // socket would not wake poll.
        while (!known && XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == PropertyNotify && e.xproperty.atom == extents)
                known = items(d, window, extents, XA_CARDINAL, v, 4) == 4;
        }
        // Worked out afresh each round, so a run of unrelated events does not restart the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (known || left.count() <= 0) break;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
    XSelectInput(d, window, NoEventMask);
    XCloseDisplay(d);
    // Reordered from left, right, top, bottom to top, left, bottom, right: {1, 2, 30, 4} becomes
    // {30, 1, 4, 2}.
    if (known) out = {int(v[2]), int(v[0]), int(v[3]), int(v[1])};
    return known;
}
#endif

}  // namespace

bool WindowManager::supports(SDL_Window* window, const char* hint) {
#if defined(SDL_VIDEO_DRIVER_X11)
    ::Display* d = nullptr;
    ::Window id = 0;
    if (x11Window(window, d, id)) return managerSupports(d, hint);
#else
    (void)window;
    (void)hint;
#endif
    return true;
}

FrameBorders WindowManager::frameOf(SDL_Window* window, int waitMs) {
    FrameBorders b;
#if defined(SDL_VIDEO_DRIVER_X11)
    ::Display* d = nullptr;
    ::Window id = 0;
    if (x11Window(window, d, id)) {
        // askFrame writes b only when an answer came, so its result can be dropped: b otherwise
        // stays zero.
        if (managerSupports(d, "_NET_REQUEST_FRAME_EXTENTS")) askFrame(DisplayString(d), id, waitMs, b);
        return b;
    }
#else
    (void)waitMs;
#endif
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    return b;
}

}  // namespace engine
