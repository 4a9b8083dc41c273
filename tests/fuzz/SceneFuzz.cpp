// libFuzzer: scene files, built against the shipped content (templates, atlases,
// materials, sounds). A bad scene must be a ContentError naming where; anything else
// (a crash, another exception, a leak) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/EngineSystems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World* world = [] {
        auto* w = new engine::World(1);
        w->setContent(std::make_shared<engine::Content>(engine::Content::defaultRoot()));
        engine::installEngineSystems(*w);
        return w;
    }();
    engine::Json scene;
    try {
        scene = engine::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::JsonTextError&) {
        return 0;
    }
    try {
        // Built but never started: the loader is under test, not the game's hooks.
        std::vector<engine::Object*> roots;
        for (engine::Object* o : engine::SceneLoader::build(*world, scene, "fuzz.json"))
            if (!o->parent()) roots.push_back(o);
        for (engine::Object* o : roots) world->discardUnbuilt(*o);
        world->abortBuild();
    } catch (const engine::ContentError&) {
    }
    return 0;
}
