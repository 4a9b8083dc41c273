#pragma once
// The size of the game's screen in pixels (x right, y up). Pointer positions, UI layout
// and the camera's aspect ratio all read it. The window keeps it up to date; headless it
// stays at the size the app asked for (720x1280 by default). Needs no window or GL, so
// the UI and input work the same headless.
//
//   engine::Screen& screen = world.system<engine::Screen>();
//   float w = screen.width(), h = screen.height();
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

}  // namespace engine
