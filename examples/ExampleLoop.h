#pragma once
// What every example shares: a window (or, with --headless, an offscreen one that draws a
// second of frames and writes the last to a PNG), a world with the engine's systems, and
// the frame loop.
//   example [--headless OUT.png]
#include <cstdio>
#include <functional>
#include <string>

#include "engine/EngineSystems.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace example {

// Sets up, lets `build` make the scene, then runs frames until the window closes (or, headless,
// for two seconds). `check` runs after the last frame, with its picture headless (empty in a
// window); the exit status is 1 when it fails.
inline int run(int argc, char** argv, const char* title, const std::function<void(engine::World&)>& build,
               const std::function<bool(engine::World&, const engine::Image& picture)>& check = nullptr) {
    const bool headless = argc == 3 && std::string(argv[1]) == "--headless";
    engine::Display display;
    if (!display.create({.headless = headless, .width = 480, .height = 640, .title = title})) {
        std::fprintf(stderr, "%s: %s\n", title, display.error().c_str());
        return 1;
    }
    engine::World world;
    engine::installEngineSystems(world);
    display.attachWorld(&world);
    world.system<engine::Renderer>().setDisplay(&display);
    build(world);
    engine::Image picture;
    for (int frame = 0; headless ? frame < 120 : !display.quitRequested(); ++frame) {
        const bool last = headless && frame == 119;
        display.pumpEvents();
        // Headless, the renderer draws only the frames asked for.
        if (last) world.system<engine::Renderer>().requestFrame();
        world.frame(1.0 / 60.0);
        if (last) {
            picture = display.readPixels();
            if (picture.empty() || !picture.writePng(argv[2])) return 1;
        }
        display.swap();
    }
    const bool ok = !check || check(world, picture);
    display.detachWorld(&world);
    return ok ? 0 : 1;
}

}  // namespace example
