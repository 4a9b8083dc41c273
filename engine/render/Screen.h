#pragma once
// The size of the game's screen in pixels (x right, y up). Pointer positions, UI layout
// and the camera's aspect ratio all read it. The window keeps it up to date; headless it
// stays at the size the app asked for (720x1280 by default). Needs no window or GL, so
// the UI and input work the same headless.
//
//   engine::Screen& screen = world.system<engine::Screen>();
//   float w = screen.width(), h = screen.height();
#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class World;

class Screen : public System {
public:
    explicit Screen(World&) {}

    float width() const { return size.x; }
    float height() const { return size.y; }
    float aspect() const { return size.y > 0 ? size.x / size.y : 1.0f; }

    Vec2 size{720, 1280};
};

// Where a screen of `screen` pixels is shown in a window of `window` pixels: as large
// as fits, keeping its shape, centred (bars on the sides or above and below).
struct Letterbox {
    Vec2 offset{0, 0};  // of the picture's top-left corner, window pixels (y down)
    float scale = 1;    // window pixels per screen pixel

    static Letterbox fit(Vec2 window, Vec2 screen) {
        Letterbox b;
        if (window.x <= 0 || window.y <= 0 || screen.x <= 0 || screen.y <= 0) return b;
        b.scale = std::min(window.x / screen.x, window.y / screen.y);
        b.offset = (window - screen * b.scale) * 0.5f;
        return b;
    }
    // A window point (y down) to screen pixels (y up).
    Vec2 toScreen(Vec2 windowPoint, Vec2 screen) const {
        const Vec2 p = (windowPoint - offset) / scale;
        return {p.x, screen.y - p.y};
    }
};

}  // namespace engine
