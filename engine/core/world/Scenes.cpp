// Scene loads: now, at the end of the frame, or in the background; the new scene is
// built before the old one goes, so a bad file leaves the current scene as it was.
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

void World::loadScene(const std::string& name) {
    if (!content().hasScene(name)) throw ContentError("no scene named \"" + name + "\" in the scene list");
    pendingScene_ = name;
}

void World::loadSceneNow(const std::string& name) {
    const auto path = content().scenePath(name);
    applySceneLoad(name, Content::readJsonFile(path), path.string());
}

void World::loadSceneFromJson(const std::string& name, const Json& scene, const std::string& source) {
    applySceneLoad(name, scene, source);
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    load->parsed = Content::readJsonFile(content().scenePath(name));
    load->progress = 0.9f;
    load->readyFrame = clock.frameCount + 1;
    pendingAsync_ = load;
    return load;
}

void World::applySceneLoad(const std::string& name, const Json& scene, const std::string& source) {
    // Build first: a bad file leaves the current scene as it was.
    std::vector<Object*> old;
    for (auto& r : sceneRoots_) old.push_back(r.get());
    const std::vector<Object*> made = SceneLoader::build(*this, scene, source);
    for (Object* r : old) destroyNow(*r);
    sceneName_ = name;
    ++sceneLoads_;
    endBuild(made);
    for (auto& f : onSceneLoaded) f(name);
}

}  // namespace engine
