// What the window does alike on every platform; each platform's own part is in
// engine/platform/<platform>/Display.cpp.
#include "engine/render/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

// The target's GL names go while the context still exists, and the context goes before its window.
// After fail() both pointers are null, so video is not shut down a second time.
Display::~Display() {
    releaseOffscreenTarget();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::create(const DisplayOptions& o) {
    if (window_) return true;
    if (!openWindow(o)) return false;
    SDL_GL_MakeCurrent(window_, context_);
    // The context must be current by now: a platform's ready may ask GL for its limits, as the web
    // one does to size its buffer.
    ready(o);
    Log::info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool Display::startVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error_ = std::string("SDL video: ") + SDL_GetError();
    return false;
}

bool Display::fail(const std::string& what) {
    // SDL's reason is copied first, as the clean-up calls below may replace it. Clearing the
    // pointers afterwards makes isOpen() false and lets create be tried again.
    error_ = what + ": " + SDL_GetError();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

int Display::drawableWidth() const {
    // The offscreen target's size wins over the window's, because that is what readPixels reads
    // from. With neither open, the requested size is returned.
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

void Display::ensureOffscreenTarget() {
    if (!context_ || !offscreen_) return;
    // A target that already fits is kept, so calling this after every size change is cheap.
    // Otherwise everything is rebuilt, since the attachments' storage is allocated at one size.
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
    // The second framebuffer holds one sample per pixel for resolve() to fill. It has colour only,
    // as depth is never copied out.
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
        // With samples_ at 0 the repeated call cannot enter this branch again, so it goes at most
        // one level deep. The choice sticks: later resizes start without multisampling.
        samples_ = 0;
        ensureOffscreenTarget();
        return;
    }
    if (!complete) {
        Log::error("offscreen framebuffer incomplete; drawing to the window surface");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // This leaves fbo_ at 0, which framebuffer() reports as the window's own surface. The next
        // size change tries again.
        releaseOffscreenTarget();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded only once the target is complete; the early return above compares against these.
    fboWidth_ = width_;
    fboHeight_ = height_;
}

void Display::releaseOffscreenTarget() {
    if (resolveFbo_) {
        glDeleteFramebuffers(1, &resolveFbo_);
        glDeleteRenderbuffers(1, &resolveRb_);
        resolveFbo_ = resolveRb_ = 0;
    }
    // Also used on half-built targets: the resolve pair is freed on its own above, and zeroed
    // names make a second call do nothing.
    if (!fbo_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colorRb_);
    glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = colorRb_ = depthRb_ = 0;
    fboWidth_ = fboHeight_ = 0;
}

// The new size is stored first because both ensureOffscreenTarget and updateScreen read it from
// the fields. A size that is not positive is ignored and the old one stays.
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
    // A world attached before the display has a size is left alone; setSize passes the size on
    // later.
    if (world_ && width_ > 0) world_->system<Screen>().size = Vec2(float(width_), float(height_));
}

void Display::pumpEvents() {
    if (!window_) return;
    // Runs ahead of the queue, so a size change the platform finds by itself has reached the
    // world's Screen before listeners see this frame's events.
    beforeEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) trackWindow(e);
        // Listeners may remove themselves while handling.
        auto listeners = listeners_;
        // The copy is taken anew for each event. A listener removed during one event may still get
        // that event but not the next, and one added starts with the next.
        for (auto& [id, fn] : listeners) fn(e);
    }
}

int Display::addEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids count up and are not handed out again, so removing with an old id cannot hit a newer
    // listener.
    return nextListener_++;
}

void Display::removeEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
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
    // Source 0 is the window's own framebuffer, whose colour is read from the back buffer; a
    // framebuffer object has only its attachment.
    glReadBuffer(source ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first; images are stored top row first.
    const size_t row = size_t(w) * 4;
    // For h = 3, output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(&raw[size_t(h - 1 - y) * row], row, &img.pixels[size_t(y) * row]);
    // The frame is opaque whatever the blending left in alpha.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

unsigned Display::resolve() const {
    // Without multisampling the frame can be read where it was drawn, possibly the window's own
    // framebuffer, 0.
    if (!resolveFbo_) return fbo_;
    // A multisampled target can only be read after its samples are averaged into one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, fboWidth_, fboHeight_, 0, 0, fboWidth_, fboHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Drawing goes back to the multisampled target, so more can be drawn after a read. The read
    // binding stays on fbo_, so callers bind the returned framebuffer themselves.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    return resolveFbo_;
}

bool Display::writeScreenshot(const std::string& path) const {
    Image img = readPixels();
    if (img.empty()) return false;
    return img.writePng(path);
}

}  // namespace engine
