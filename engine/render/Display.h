#pragma once
// The game's window and its OpenGL 3.3 core context (SDL2 + libepoxy). Headless, the
// same window lives on SDL's offscreen video driver (EGL on Mesa's llvmpipe), so frames
// and screenshots are made without a display.
//
//   engine::Display display;
//   if (!display.create({.headless = true, .width = 720, .height = 1280})) ... display.error()
//   display.addEventListener([&](const SDL_Event& e) { input.handleEvent(e); });
//   renderer.setDisplay(&display);          // engine/render/Renderer.h
//   each frame: display.pumpEvents(); world.frame(dt);
//               [display.writeScreenshot("shot.png");]   // before swap: reads this frame
//               display.swap();
//
// width() x height() is the game's screen (the world's Screen follows it); frames are
// drawn into an offscreen framebuffer of that size (see framebuffer()). In a window the
// frame is shown as large as the window allows, keeping its shape (Letterbox), so a
// resize never changes the layout. Headless, the same window lives hidden.
//
// One Display for every platform: what is the same everywhere is in Display.cpp here;
// what differs (opening the window and its context, placing it, fullscreen, the icon,
// presenting) is each platform's own small part, engine/platform/desktop/Display.cpp
// or engine/platform/web/Display.cpp (the page's canvas, WebGL 2, drawn straight to).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawScale.h"
#include "engine/render/FullscreenSwitch.h"
#include "engine/render/Image.h"
#include "engine/render/WindowPlace.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class World;

struct DisplayOptions {
    bool headless = false;
    int width = 720;
    int height = 1280;
    std::string title = "Grab & Dash";
    bool vsync = true;
    // A window opens at the largest size of the screen's shape that fits the desktop's
    // usable area (title bar included); false: at width x height.
    bool fitDesktop = false;
    // Where the window stood when it last closed: taken instead of fitDesktop when it
    // lies on a screen that is still there (made to fit within it), fullscreen included.
    std::optional<WindowPlace> place = std::nullopt;
    // Samples per pixel of the frame's target, for smooth edges: taken where the GPU
    // offers them, clamped to what it allows; a software renderer draws one (its fill
    // cost grows with every sample). 0 or 1: none.
    int samples = 4;
    // Multisample on a software renderer too (benchmarks, tests of the resolve).
    bool samplesOnSoftware = false;
};

class Display {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Opens the window and makes its GL context current; false with error() on failure.
    bool create(const DisplayOptions& options);
    // Whether a window can be opened here (a display that answers); cheap, opens none.
    static bool windowSystemAvailable();
    bool isOpen() const { return window_ != nullptr; }
    bool headless() const { return headless_; }
    const std::string& error() const { return error_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // GL framebuffer size (differs from width/height on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Changes the game's screen and the window with it (headless too).
    void setSize(int width, int height);
    // The window's own size in window points (the screen's size headless).
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Where the window stands now, for the next run (fullscreen: the place it goes back to).
    WindowPlace place() const;
    // The swap waits for the screen's refresh (false: the loop must pace itself).
    bool vsync() const { return vsync_; }
    // Frames per second of the screen the window is on (60 when unknown).
    int refreshRate() const;
    // Hidden, minimised or not focused: game time should stand still.
    bool paused() const { return !focused_ || hidden_; }
    void setIcon(const Image& icon);
    // Keeps world.system<Screen>() at this window's size.
    void attachWorld(World* world);
    // Stops following `world` if it is the attached one (it is going away).
    void detachWorld(const World* world) {
        if (world_ == world) world_ = nullptr;
    }

    // Hands every pending SDL event to the listeners in order; a quit event (window
    // closed) also sets quitRequested(). Resizes update the size first.
    void pumpEvents();
    int addEventListener(EventListener listener);
    void removeEventListener(int id);
    bool quitRequested() const { return quit_; }

    void swap();
    // The frame drawn so far (call before swap), RGBA, top row first.
    Image readPixels() const;
    bool writeScreenshot(const std::string& path) const;

    void makeCurrent();
    // Where frames are drawn: the window's own framebuffer (0), or headless an
    // offscreen one of the window's size (the offscreen driver cannot resize its surface).
    // With several samples it is multisampled and resolved before it is read or shown.
    unsigned framebuffer() const { return fbo_; }
    int samples() const { return samples_; }
    // The frame drawn so far as one sample per pixel; the framebuffer to read it from.
    unsigned resolve() const;

private:
    // ---- each platform's own part (engine/platform/<platform>/Display.cpp) ----
    // Checks the size, starts video (startVideo), makes the window and its context;
    // false with error() set, nothing left open.
    bool openWindow(const DisplayOptions& options);
    // With the context current: the sizes, vsync and samples; places and shows the window.
    void ready(const DisplayOptions& options);
    // Before each pump of events: what the platform follows by itself.
    void beforeEvents();
    void fitToDesktop();
    // Puts the window at `place` if its middle lies on a screen; false, untouched, if not.
    bool restore(const WindowPlace& place);
    void trackWindow(const SDL_Event& e);

    // ---- shared (engine/render/Display.cpp) ----
    bool startVideo();
    // Closes what openWindow made so far, with error() "what: SDL's reason"; false.
    bool fail(const std::string& what);
    void updateScreen();
    // The offscreen target follows the game's size (only where offscreen_ is set).
    void ensureOffscreenTarget();
    void releaseOffscreenTarget();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
    bool quit_ = false;
    int width_ = 0;
    int height_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool fullscreen_ = false;
    FullscreenSwitch fullscreenSwitch_;
    WindowPlace windowed_;  // the place fullscreen goes back to
    bool vsync_ = false;
    bool focused_ = true;
    bool hidden_ = false;
    std::string error_;
    World* world_ = nullptr;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
    bool offscreen_ = false;  // frames go to an offscreen target, not the window's own
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    unsigned resolveFbo_ = 0, resolveRb_ = 0;
    int samples_ = 0;
    int fboWidth_ = 0, fboHeight_ = 0;
    // The web build draws fewer pixels per CSS pixel while frames run over budget.
    DrawScale drawScale_;
    double lastPumpAt_ = 0;  // ms, the page's clock
};

}  // namespace engine
