// Loads every scene and template of a content folder with the game's own loader, which
// resolves every reference and checks every UI binding against the operations of its
// target; the first fault is named by file and JSON path.
//   check_scenes [CONTENT_DIR]      (default: the repo's content/)
// Exit status: 0 all good, 2 a fault (printed), 1 the check itself failed.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Json.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/EngineSystems.h"

namespace {

namespace fs = std::filesystem;

// Builds the objects without running a single hook, then takes them away again.
void load(engine::World& world, const engine::Json& scene, const std::string& source) {
    const std::vector<engine::Object*> made = engine::SceneLoader::build(world, scene, source);
    for (auto it = made.rbegin(); it != made.rend(); ++it) world.discardUnbuilt(**it);
    world.abortBuild();
}

std::vector<fs::path> sceneFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(root / "scenes"))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: check_scenes [CONTENT_DIR]\n");
        return 2;
    }
    const fs::path root = argc == 2 ? fs::path(argv[1]) : engine::Content::defaultRoot();
    int checked = 0;
    try {
        auto content = std::make_shared<engine::Content>(root);
        engine::World world;
        world.setContent(content);
        engine::installEngineSystems(world);
        for (const auto& name : content->sceneNames())
            if (!fs::exists(content->scenePath(name))) {
                std::fprintf(stderr, "%s: $.%s: expected a scene file\n", (root / "scenes.json").c_str(), name.c_str());
                return 2;
            }
        for (const fs::path& file : sceneFiles(root)) {
            load(world, engine::Content::readJsonFile(file), file.string());
            ++checked;
        }
        for (const auto& name : content->templateNames()) {
            load(world, engine::Json{{"objects", engine::Json::array({engine::Json{{"template", name}}})}},
                 content->templatePath(name).string());
            ++checked;
        }
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "check_scenes: %s\n", e.what());
        return 1;
    }
    std::printf("check_scenes: %d scenes and templates of %s are sound\n", checked, root.c_str());
    return 0;
}
