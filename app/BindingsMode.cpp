/*
 * Builds a separate world for every scene and then for every template, asks each world for its
 * control bindings and prints them to stdout. All the worlds share one Content object. A content
 * error ends the listing with status 2 and a message on stderr, after whatever lines were already
 * printed.
 */
#include "app/BindingsMode.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/OneLine.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/ui/BindingList.h"
#include "engine/EngineSystems.h"

namespace app {

namespace {

void print(const std::string& where, const engine::World& world) {
    for (const engine::ui::Binding& b : engine::ui::listBindings(world))
        std::printf("%s: %s\n", where.c_str(), engine::ui::describe(b).c_str());
}

}  // namespace

int listBindings(const Options& o) {
    // Without --verbose only errors show on stderr, so messages logged while loading do not mix
    // with the listing in a terminal.
    engine::Log::setStderrLevel(o.verbose ? engine::LogLevel::Debug : engine::LogLevel::Error);
    try {
        auto content = std::make_shared<engine::Content>(o.contentDir.empty() ? engine::Content::defaultRoot()
                                                                              : std::filesystem::path(o.contentDir));
        // Each in a world of its own, loaded but never run, so nothing is played or saved.
        for (const std::string& scene : content->sceneNames()) {
            engine::World world(o.seed);
            world.setContent(content);
            engine::installEngineSystems(world);
            world.loadSceneNow(scene);
            print(scene, world);
        }
        for (const std::string& name : content->templateNames()) {
            engine::World world(o.seed);
            world.setContent(content);
            engine::installEngineSystems(world);
            world.instantiate(name);
            // The prefix keeps a template's lines apart from those of a scene with the same name.
            print("template " + name, world);
        }
        return 0;
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "grabdash: %s\n", oneLine(e.what()).c_str());
        return 2;
    }
}

}  // namespace app
