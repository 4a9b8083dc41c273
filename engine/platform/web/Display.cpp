// The web build's Display: the page's canvas with a WebGL 2 context (OpenGL ES 3.0)
// through SDL's emscripten video driver. The page lays the canvas out in CSS pixels
// (portrait, with letterboxing); its drawing buffer, the window and the game's screen
// are that size in the device's own pixels, followed every frame, so a phone's dense
// screen gets a sharp picture. Frames go straight to the canvas, so there is no
// offscreen target, and presenting is left to the browser. This is the page's part of
// Display (engine/render/Display.h); what every platform shares is in engine/render/Display.cpp.
#include "engine/render/Display.h"

#include <SDL.h>
#include <emscripten/html5.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>


namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas's size on the page in CSS pixels; false before the page has laid it out.
bool cssSize(double& width, double& height) {
    return emscripten_get_element_css_size(kCanvas, &width, &height) == EMSCRIPTEN_RESULT_SUCCESS && width >= 1 &&
           height >= 1;
}

// Beyond three device pixels per CSS pixel the eye sees no difference; the GPU's cost
// keeps growing.
constexpr double kMaxPixelRatio = 3;

// The largest drawing buffer the GPU takes on either side (asked once: the context's
// limits do not change).
int maxBufferSide() {
    static const int side = [] {
        GLint renderbuffer = 0, viewport[2] = {0, 0};
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        const int least = std::min({renderbuffer, viewport[0], viewport[1]});
        return least > 0 ? least : 4096;
    }();
    return side;
}

// The canvas's drawing-buffer size for its size on the page: CSS pixels times the
// device's pixel ratio (zoom included), at most kMaxPixelRatio and the GPU's largest
// buffer on either side, keeping its shape, and as the drawing scale allows; false
// before the page has laid it out.
bool bufferSize(DrawScale& scale, int& width, int& height) {
    double w = 0, h = 0;
    if (!cssSize(w, h)) return false;
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) ratio = 1;
    scale.setTarget(std::min({ratio, kMaxPixelRatio, maxBufferSide() / std::max(w, h)}));
    ratio = scale.ratio();
    width = std::max(1, int(std::lround(w * ratio)));
    height = std::max(1, int(std::lround(h * ratio)));
    return true;
}

// The page resizes the canvas (rotation, address bar) and the pixel ratio changes with
// zoom or another screen; the game takes the new size. SDL's own resize handling sets
// the buffer back to CSS pixels, so the canvas's actual buffer is checked too. The UI
// is laid out on the screen's size, so at a lower drawing scale it keeps its place.
void followCanvas(Display& display, DrawScale& scale) {
    int w = 0, h = 0;
    if (!bufferSize(scale, w, h)) return;
    int bufferWidth = 0, bufferHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &bufferWidth, &bufferHeight);
    if (w != display.width() || h != display.height() || w != bufferWidth || h != bufferHeight)
        display.setSize(w, h);
}

}  // namespace

bool Display::openWindow(const DisplayOptions& o) {
    headless_ = false;
    width_ = o.width;
    height_ = o.height;
    // Opened at the canvas's CSS size; made dense once the context can say how large it may be.
    double cssWidth = 0, cssHeight = 0;
    if (cssSize(cssWidth, cssHeight)) {
        width_ = int(std::lround(cssWidth));
        height_ = int(std::lround(cssHeight));
    }
    windowWidth_ = width_;
    windowHeight_ = height_;
    if (width_ <= 0 || height_ <= 0) {
        error_ = "canvas size " + std::to_string(width_) + "x" + std::to_string(height_) + " is not positive";
        return false;
    }
    if (!startVideo()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The page owns the keyboard: no key grabbing by SDL.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
    window_ = SDL_CreateWindow(o.title.c_str(), 0, 0, width_, height_, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) return fail("canvas");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("WebGL 2 context");
    return true;
}

void Display::ready(const DisplayOptions&) {
    followCanvas(*this, drawScale_);
    lastPumpAt_ = emscripten_get_now();
}

// Called once a frame: the time since the last is the frame's.
void Display::beforeEvents() {
    const double now = emscripten_get_now();
    drawScale_.frame((now - lastPumpAt_) / 1000);
    lastPumpAt_ = now;
    followCanvas(*this, drawScale_);
}

// The page stands for the window system.
bool Display::windowSystemAvailable() { return true; }

// The page lays the canvas out and letterboxes it; the browser owns full screen (the
// manifest asks for it on phones), the tab's icon, the canvas's focus and its place.
void Display::fitToDesktop() {}
void Display::toggleFullscreen() {}
WindowPlace Display::place() const { return {0, 0, windowWidth_, windowHeight_, false}; }
void Display::setIcon(const Image&) {}
void Display::trackWindow(const SDL_Event&) {}
int Display::refreshRate() const { return 60; }

// The browser shows the frame when the animation-frame callback returns.
void Display::swap() {}

}  // namespace engine
