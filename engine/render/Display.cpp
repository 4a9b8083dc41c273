#include "engine/render/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

Display::~Display() {
    releaseOffscreenTarget();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::create(const DisplayOptions& o) {
    if (window_) return true;
    headless_ = o.headless;
    if (o.width <= 0 || o.height <= 0) {
        error_ = "window size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " is not positive";
        return false;
    }
    // The offscreen driver must be chosen before video starts; a driver named in the
    // environment wins, as SDL intends.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (headless_ && !(named && *named)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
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
    if (!window_) {
        error_ = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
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
        if (o.fitDesktop) fitToDesktop();
        SDL_ShowWindow(window_);
        Log::info("window " + std::to_string(windowWidth_) + "x" + std::to_string(windowHeight_) +
                  (vsync_ ? ", vsync" : ", no vsync"));
    }
    ensureOffscreenTarget();
    Log::info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

int Display::drawableWidth() const {
    if (fbo_) return fboWidth_;
    int w = width_, h = height_;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Display::drawableHeight() const {
    if (fbo_) return fboHeight_;
    int w = width_, h = height_;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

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
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const float roomW = float(usable.w - left - right), roomH = float(usable.h - top - bottom);
    const float scale = std::min(roomW / float(width_), roomH / float(height_));
    if (scale <= 0) return;
    windowWidth_ = std::max(1, int(float(width_) * scale));
    windowHeight_ = std::max(1, int(float(height_) * scale));
    SDL_SetWindowSize(window_, windowWidth_, windowHeight_);
    SDL_SetWindowPosition(window_, usable.x + left + (int(roomW) - windowWidth_) / 2,
                          usable.y + top + (int(roomH) - windowHeight_) / 2);
}

void Display::toggleFullscreen() {
    if (!window_ || headless_) return;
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

void Display::ensureOffscreenTarget() {
    if (!context_) return;
    if (fbo_ && fboWidth_ == width_ && fboHeight_ == height_) return;
    releaseOffscreenTarget();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples_) {
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete && samples_) {
        // Some drivers refuse a multisampled target at this size: draw with one sample.
        Log::warning("multisampled framebuffer incomplete; drawing without anti-aliasing");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        releaseOffscreenTarget();
        samples_ = 0;
        ensureOffscreenTarget();
        return;
    }
    if (!complete) {
        Log::error("offscreen framebuffer incomplete; drawing to the window surface");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        releaseOffscreenTarget();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    fboWidth_ = width_;
    fboHeight_ = height_;
}

void Display::releaseOffscreenTarget() {
    if (resolveFbo_) {
        glDeleteFramebuffers(1, &resolveFbo_);
        glDeleteRenderbuffers(1, &resolveRb_);
        resolveFbo_ = resolveRb_ = 0;
    }
    if (!fbo_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colorRb_);
    glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = colorRb_ = depthRb_ = 0;
    fboWidth_ = fboHeight_ = 0;
}

void Display::setSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = windowWidth_ = width;
    height_ = windowHeight_ = height;
    if (window_) SDL_SetWindowSize(window_, width, height);
    ensureOffscreenTarget();
    updateScreen();
}

void Display::attachWorld(World* world) {
    world_ = world;
    updateScreen();
}

void Display::updateScreen() {
    if (world_ && width_ > 0) world_->system<Screen>().size = Vec2(float(width_), float(height_));
}

void Display::pumpEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) trackWindow(e);
        // Listeners may remove themselves while handling.
        auto listeners = listeners_;
        for (auto& [id, fn] : listeners) fn(e);
    }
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

int Display::addEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Display::removeEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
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

void Display::makeCurrent() {
    if (window_) SDL_GL_MakeCurrent(window_, context_);
}

Image Display::readPixels() const {
    Image img;
    if (!window_) return img;
    const int w = drawableWidth(), h = drawableHeight();
    img.width = w;
    img.height = h;
    img.channels = 4;
    img.pixels.resize(size_t(w) * size_t(h) * 4);
    std::vector<unsigned char> raw(img.pixels.size());
    const GLuint source = resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glReadBuffer(source ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first; images are stored top row first.
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(&raw[size_t(h - 1 - y) * row], row, &img.pixels[size_t(y) * row]);
    // The frame is opaque whatever the blending left in alpha.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

unsigned Display::resolve() const {
    if (!resolveFbo_) return fbo_;
    // A multisampled target can only be read after its samples are averaged into one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, fboWidth_, fboHeight_, 0, 0, fboWidth_, fboHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    return resolveFbo_;
}

bool Display::writeScreenshot(const std::string& path) const {
    Image img = readPixels();
    if (img.empty()) return false;
    return img.writePng(path);
}

}  // namespace engine
