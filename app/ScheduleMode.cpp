/*
 * Prints the order in which systems and component hooks run, without stepping a frame. The system
 * order comes from a world with no scene, the ordering rules from the component registry, and the
 * hook lists from a new world built for each scene shown. The content is loaded once and shared by
 * those worlds. The listing goes to stdout and errors go to stderr, so the listing can be piped on
 * its own.
 */
#include "app/ScheduleMode.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/EngineSystems.h"

namespace app {

namespace {

// Pairs a hook list with the heading it is printed under; the table's order is the order of the
// sections within a scene.
struct HookPhase {
    engine::HookList list;
    const char* name;
};
constexpr HookPhase kPhases[] = {
    {engine::kFixedUpdateList, "fixedUpdate (phase 2, every physics step, before the physics systems)"},
    {engine::kUpdateList, "update (phase 3, every frame)"},
    {engine::kLateUpdateList, "lateUpdate (phase 6, after tweens, sequences and delayed calls)"},
};

// A block of types repeated back to back is shown once with its count: twenty rivals,
// each a mover and a brain, are one line.
void printRuns(const std::vector<std::string>& types) {
    constexpr size_t kLongestBlock = 4;
    // Each pass picks, from position i, the block of one to four types whose back-to-back copies
    // cover the most entries. Mover, Brain, Mover, Brain, Mover gives "(Mover, Brain) x2" and then
    // "Mover" on a line of its own.
    for (size_t i = 0; i < types.size();) {
        size_t period = 1, repeats = 1;
        for (size_t p = 1; p <= kLongestBlock && i + 2 * p <= types.size(); ++p) {
            size_t r = 1;
            // The bound is tested before the comparison, which therefore stays inside the list.
            while (i + (r + 1) * p <= types.size() &&
                   std::equal(types.begin() + long(i), types.begin() + long(i + p), types.begin() + long(i + r * p)))
                ++r;
            // Only a strictly larger cover wins, so a tie keeps the shorter block: A, A, A, A
            // prints as "A x4" and not as "(A, A) x2".
            if (r > 1 && r * p > repeats * period) period = p, repeats = r;
        }
        std::string block = types[i];
        for (size_t k = 1; k < period; ++k) block += ", " + types[i + k];
        if (period > 1) block = "(" + block + ")";
        if (repeats > 1) std::printf("    %s x%zu\n", block.c_str(), repeats);
        else std::printf("    %s\n", block.c_str());
        // Both factors are at least 1, so the loop moves on even when nothing repeats.
        i += period * repeats;
    }
    if (types.empty()) std::printf("    (none)\n");
}

// The orders kept between component types whatever the scene file says, with their
// reasons: within a hook list both stand on, the second runs after the first.
void printKeptOrders() {
    std::printf("component types that run after others, wherever their objects stand:\n");
    bool any = false;
    for (const auto& [name, type] : engine::ComponentRegistry::get().all())
        for (const engine::ComponentType::RunsAfter& a : type->after) {
            std::printf("    %s after %s: %s\n", name.c_str(), engine::typeName(a.type).c_str(), a.why.c_str());
            any = true;
        }
    if (!any) std::printf("    (none)\n");
}

// A new world for each scene keeps objects that survive scene loads from piling up across the
// listing. When the scene asked for is the first one, it is loaded only once.
std::unique_ptr<engine::World> sceneWorld(const Options& o, const std::shared_ptr<engine::Content>& content,
                                          const std::string& first, const std::string& scene) {
    auto world = std::make_unique<engine::World>(o.seed);
    world->setContent(content);
    engine::installEngineSystems(*world);
    world->loadSceneNow(first);
    if (scene != first) world->loadSceneNow(scene);
    return world;
}

}  // namespace

int listSchedule(const Options& o) {
    // Without --verbose, log lines below Error stay off stderr while the scenes load.
    engine::Log::setStderrLevel(o.verbose ? engine::LogLevel::Debug : engine::LogLevel::Error);
    try {
        auto content = std::make_shared<engine::Content>(o.contentDir.empty() ? engine::Content::defaultRoot()
                                                                              : std::filesystem::path(o.contentDir));
        const std::vector<std::string> scenes = content->sceneNames();
        // Content without scenes prints nothing and counts as success. The calls to scenes.front()
        // below rely on this return.
        if (scenes.empty()) return 0;
        if (!o.scene.empty() && std::find(scenes.begin(), scenes.end(), o.scene) == scenes.end()) {
            std::fprintf(stderr, "grabdash: --scene %s: the content has no such scene\n", o.scene.c_str());
            return 2;
        }
        {
            // The system order needs only the installed systems, so this world gets no content or
            // scene. The block ends its life before the first scene's world is made.
            engine::World world(o.seed);
            engine::installEngineSystems(world);
            std::printf("systems, in the order they run within each phase:\n");
            for (const std::string& s : world.systemOrder()) std::printf("    %s\n", s.c_str());
        }
        printKeptOrders();
        for (const std::string& scene : scenes) {
            if (!o.scene.empty() && scene != o.scene) continue;
            // The first scene is the content's own first, even when --scene names another one to
            // list.
            const auto world = sceneWorld(o, content, scenes.front(), scene);
            std::printf("scene %s:\n", scene.c_str());
            for (const HookPhase& p : kPhases) {
                std::printf("  %s:\n", p.name);
                printRuns(world->hookOrder(p.list));
            }
        }
        return 0;
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "grabdash: %s\n", e.what());
        return 2;
    }
}

}  // namespace app
