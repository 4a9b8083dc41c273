// The desktop's part of Display (engine/render/Display.h): a window of the X server or
// Wayland through SDL with an OpenGL 3.3 core context, or headless the same window on
// SDL's offscreen driver. Frames are drawn into an offscreen target of the game's size
// and shown letterboxed in the window.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/WindowManager.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"

namespace engine {

bool Display::openWindow(const DisplayOptions& o) {
    headless_ = o.headless;
    if (o.width <= 0 || o.height <= 0) {
        error_ = "window size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " is not positive";
        return false;
    }
    // The offscreen driver must be chosen before video starts; a driver named in the
    // environment wins, as SDL intends.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (headless_ && !(named && *named)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!startVideo()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Shown once placed, so it never flashes up at the wrong size.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) return fail("window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("OpenGL 3.3 core context");
    return true;
}

void Display::ready(const DisplayOptions& o) {
    if (!headless_) vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!headless_ && !o.vsync) SDL_GL_SetSwapInterval(0);
    width_ = windowWidth_ = o.width;
    height_ = windowHeight_ = o.height;
    {
        const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const bool software = renderer.find("llvmpipe") != std::string::npos ||
                              renderer.find("softpipe") != std::string::npos ||
                              renderer.find("SwiftShader") != std::string::npos;
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples_ = (software && !o.samplesOnSoftware) || o.samples <= 1 ? 0 : std::min(o.samples, int(most));
        if (samples_ <= 1) samples_ = 0;
    }
    if (!headless_) {
        const bool restored = o.place && restore(*o.place);
        if (!restored && o.fitDesktop) fitToDesktop();
        SDL_ShowWindow(window_);
        Log::info("window " + std::to_string(windowWidth_) + "x" + std::to_string(windowHeight_) +
                  (vsync_ ? ", vsync" : ", no vsync") + (restored ? ", where it was" : ""));
        if (restored && o.place->fullscreen) toggleFullscreen();
    }
    offscreen_ = true;
    ensureOffscreenTarget();
}

void Display::beforeEvents() {}

bool Display::windowSystemAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // With no window system to reach SDL falls back to a driver that shows nobody
    // anything; only a driver named in the environment is taken as meant.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool fallback = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const bool ok = ((named && *named) || !fallback) && SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

void Display::fitToDesktop() {
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Asked of the window manager: SDL reads a hidden window's frame as none.
    const auto [top, left, bottom, right] = WindowManager::frameOf(window_);
    const float roomW = float(usable.w - left - right), roomH = float(usable.h - top - bottom);
    const float scale = std::min(roomW / float(width_), roomH / float(height_));
    if (scale <= 0) return;
    windowWidth_ = std::max(1, int(float(width_) * scale));
    windowHeight_ = std::max(1, int(float(height_) * scale));
    SDL_SetWindowSize(window_, windowWidth_, windowHeight_);
    // A window manager puts the frame's corner where the window is asked to go (the
    // gravity X gives a window unless it asks otherwise).
    SDL_SetWindowPosition(window_, usable.x + (int(roomW) - windowWidth_) / 2, usable.y + (int(roomH) - windowHeight_) / 2);
}

bool Display::restore(const WindowPlace& p) {
    const int middleX = p.x + p.width / 2, middleY = p.y + p.height / 2;
    int screen = -1;
    for (int i = 0; i < SDL_GetNumVideoDisplays() && screen < 0; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && middleX >= bounds.x && middleX < bounds.x + bounds.w &&
            middleY >= bounds.y && middleY < bounds.y + bounds.h)
            screen = i;
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (screen < 0 || SDL_GetDisplayUsableBounds(screen, &usable) != 0) {
        Log::info("the window's last place is on no screen now: placed afresh");
        return false;
    }
    // Within that screen's usable area, frame and all: it may have shrunk since.
    const auto [top, left, bottom, right] = WindowManager::frameOf(window_);
    const int w = std::min(p.width, usable.w - left - right), h = std::min(p.height, usable.h - top - bottom);
    if (w <= 0 || h <= 0) return false;
    const int x = std::clamp(p.x, usable.x, usable.x + usable.w - (w + left + right));
    const int y = std::clamp(p.y, usable.y, usable.y + usable.h - (h + top + bottom));
    windowWidth_ = w;
    windowHeight_ = h;
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, x, y);
    windowed_ = {x, y, w, h, false};
    return true;
}

WindowPlace Display::place() const {
    if (!window_ || headless_) return {0, 0, windowWidth_, windowHeight_, false};
    if (fullscreen_) return {windowed_.x, windowed_.y, windowed_.width, windowed_.height, true};
    // What the window system did last (a move, a resize, leaving fullscreen) reaches
    // SDL's idea of the window when events are read; they stay queued for the game.
    SDL_PumpEvents();
    // SDL tells where the inside is; a place is given by the frame's corner.
    const FrameBorders frame = WindowManager::frameOf(window_, 0);
    WindowPlace p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    p.x -= frame.left;
    p.y -= frame.top;
    return p;
}

void Display::toggleFullscreen() {
    if (!window_ || headless_) return;
    if (!fullscreen_) windowed_ = place();
    if (fullscreenSwitch_.set(window_, !fullscreen_))
        fullscreen_ = !fullscreen_;
    else
        Log::warning("fullscreen: " + fullscreenSwitch_.error());
}

int Display::refreshRate() const {
    SDL_DisplayMode mode;
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void Display::setIcon(const Image& icon) {
    if (!window_ || icon.empty() || icon.channels != 4) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.pixels.data()),
                                                              icon.width, icon.height, 32, icon.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void Display::trackWindow(const SDL_Event& e) {
    switch (e.window.event) {
        // The game's screen keeps its size: only the picture's place in the window changes.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowWidth_ = e.window.data1;
            windowHeight_ = e.window.data2;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: hidden_ = !headless_; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED: hidden_ = false; break;
        default: break;
    }
}

void Display::swap() {
    if (!window_ || headless_) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (fbo_) {
        const Letterbox box = Letterbox::fit({float(dw), float(dh)}, {float(fboWidth_), float(fboHeight_)});
        const int x0 = int(box.offset.x), y0 = int(box.offset.y);
        const int x1 = x0 + int(float(fboWidth_) * box.scale), y1 = y0 + int(float(fboHeight_) * box.scale);
        const GLuint source = resolve();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBlitFramebuffer(0, 0, fboWidth_, fboHeight_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
