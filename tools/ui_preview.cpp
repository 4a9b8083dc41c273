// Renders one frame of a scene file's UI headless to a PNG, to look at a layout.
//   ui_preview SCENE.json OUT.png [WxH]      (content folder: the repo's content/)
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/EngineSystems.h"

// Builds a display and a world, steps the world once, draws it and saves the picture. Exit code 1
// means the display could not be created or the PNG not written; 2 means bad arguments or an
// exception, such as one thrown while the scene loads.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: ui_preview SCENE.json OUT.png [WxH]\n");
        return 2;
    }
    int w = 720, h = 1280;
    // Without a third argument the size stays 720x1280. "800x600" fills both numbers, while "800"
    // converts only one and is rejected.
    if (argc == 4 && std::sscanf(argv[3], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "ui_preview: size must be WxH\n");
        return 2;
    }
    try {
        engine::Display display;
        if (!display.create({.headless = true, .width = w, .height = h})) {
            std::fprintf(stderr, "ui_preview: %s\n", display.error().c_str());
            return 1;
        }
        // Declared after the display, so it is destroyed first, even when an exception unwinds the
        // block.
        engine::World world;
        world.setContent(std::make_shared<engine::Content>(engine::Content::defaultRoot()));
        engine::installEngineSystems(world);
        display.attachWorld(&world);
        // Keeps the Screen size equal to the display's, set before the frame runs.
        world.system<engine::Screen>().size = {float(w), float(h)};
        auto& renderer = world.system<engine::Renderer>();
        renderer.setDisplay(&display);
        world.loadSceneFromJson("Preview", engine::Content::readJsonFile(argv[1]), argv[1]);
        world.frame(1.0 / 60.0);
        renderer.renderFrame();
        // The result is held so that the world is detached on success and failure alike.
        const bool ok = display.writeScreenshot(argv[2]);
        display.detachWorld(&world);
        if (!ok) {
            std::fprintf(stderr, "ui_preview: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ui_preview: %s\n", e.what());
        return 2;
    }
}
