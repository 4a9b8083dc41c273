#pragma once
// The running game: objects of the loaded scene and of the persistent root, the
// clock, the seeded generator, sequences, delayed calls, tweens and the systems.
// frame() runs one frame in the engine's order:
//   input, fixed physics steps, every-frame hooks (scene start first), tweens,
//   sequences and delayed calls, after-all-others hooks, render, end of frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"

namespace engine {

// time/ and tween/ build on core: the world holds them without including them.
class DelayedCalls;
class Sequencer;
class Tweens;

// A scene requested in the background: done once it has replaced the current scene.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    Json parsed;
    long long readyFrame = 0;
};

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock clock;
    Random random;
    // The seed the generator started from, for dice of their own that follow it.
    uint64_t seed() const { return seed_; }

private:
    std::unique_ptr<Sequencer> sequencer_;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    std::unique_ptr<Tweens> tweens_;

public:
    Sequencer& sequencer;
    DelayedCalls& delayedCalls;
    Tweens& tweens;

    // ---- content ----
    void setContent(std::shared_ptr<Content> content) { content_ = std::move(content); }
    Content& content();
    bool hasContent() const { return bool(content_); }

    // ---- objects ----
    Object& createObject(std::string name, Object* parent = nullptr);
    void destroy(Object& o);
    void destroy(Component& c);
    void dontDestroyOnLoad(Object& o);
    // Copies an object tree with its components' fields; references inside the tree
    // point to the copies.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    Object& instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
    // A template of the content by name.
    Object& instantiate(const std::string& templateName, Object* parent = nullptr);

    std::vector<Object*> roots() const;
    // First active object with that name anywhere ("A/B" paths from a root also work).
    Object* find(std::string_view name) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* r : roots()) r->getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        // The first of findComponents<T>(), without visiting the rest of the tree.
        for (Object* r : roots())
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // ---- scenes ----
    const std::string& activeSceneName() const { return sceneName_; }
    long long sceneLoadCount() const { return sceneLoads_; }
    // Replaces the scene at the end of this frame.
    void loadScene(const std::string& name);
    // Replaces the scene now (start-up and tests).
    void loadSceneNow(const std::string& name);
    // Builds a scene from JSON now, under a given name (tests, tools).
    void loadSceneFromJson(const std::string& name, const Json& scene, const std::string& source = "<memory>");
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    void reloadScene() { loadScene(sceneName_); }
    // Called when a scene has started (after its objects were made).
    std::vector<std::function<void(const std::string&)>> onSceneLoaded;

    // ---- frame ----
    void frame(double dt);
    bool quitRequested = false;
    // What a frame runs, in order (grabdash --list-schedule): the systems' types, and the
    // types of the live components on one hook's list.
    std::vector<std::string> systemOrder() const;
    std::vector<std::string> hookOrder(HookList hook) const;

    // ---- systems ----
    // Installed once, when the world is set up (engine/EngineSystems.h installs the
    // engine's), in frame order: within each phase the one installed first runs first.
    // system<T>() only looks up: a missing one is an error naming it.
    template <class T>
    T& system() {
        if (T* s = findSystem<T>()) return *s;
        missingSystem(std::type_index(typeid(T)));
    }
    template <class T>
    T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // One over its kind takes its place in the frame; a new one goes last, or just
    // ahead of `before`.
    template <class T>
    T& installSystem(std::unique_ptr<T> s, const System* before = nullptr) {
        T& ref = *s;
        addSystem(std::type_index(typeid(T)), std::move(s), before);
        return ref;
    }
    template <class T>
    T& install() {
        return installSystem(std::make_unique<T>(*this));
    }

    // ---- state dump ----
    void addStateSection(const std::string& name, std::function<Json()> fn) { stateSections_[name] = std::move(fn); }
    Json dumpState() const;

    // Internal: components register here for their hooks.
    void registerComponent(Component& c);
    void componentActivated(Component& c);
    void componentDeactivated(Component& c);
    bool isBuilding() const { return building_ > 0; }
    void beginBuild() { ++building_; }
    void endBuild(const std::vector<Object*>& made);
    // A failed build: frees its objects without hooks (none have run yet).
    void abortBuild() { --building_; }
    void discardUnbuilt(Object& o) { destroyNow(o); }
    long long nextSerial() { return ++serial_; }

private:
    void addSystem(std::type_index t, std::unique_ptr<System> s, const System* before);
    [[noreturn]] void missingSystem(std::type_index t) const;
    void runStarts();
    void endFrame();
    void destroyNow(Object& o);
    void releaseComponent(Component& c);
    void applySceneLoad(const std::string& name, const Json& scene, const std::string& source);
    template <class F>
    void forEachWithHook(HookList hook, F&& f);
    void addToHookList(HookList h, Component& c);
    void addHeldBack(HookList h);
    void compactHookLists();

    std::shared_ptr<Content> content_;
    std::vector<std::unique_ptr<Object>> sceneRoots_;
    std::vector<std::unique_ptr<Object>> persistentRoots_;
    std::vector<Component*> components_;
    size_t liveComponents_ = 0;
    // Per frame hook, the components whose type overrides it, in the order the hooks run
    // in: the order they were made, but for a type that runs after another
    // (ComponentType::after); null once released.
    std::vector<Component*> hooked_[kFrameHookCount];
    size_t liveHooked_[kFrameHookCount] = {};
    // A list being visited, and the components made meanwhile that wait to go into it.
    bool visiting_[kFrameHookCount] = {};
    std::vector<Ref<Component>> heldBack_[kFrameHookCount];
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::map<std::type_index, std::unique_ptr<System>> systems_;
    std::vector<System*> systemOrder_;
    std::vector<std::type_index> systemsMade_;
    std::map<std::string, std::function<Json()>> stateSections_;
    std::string sceneName_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingAsync_;
    long long sceneLoads_ = 0;
    int building_ = 0;
    long long serial_ = 0;
    unsigned long long transformCount_ = 0;
    uint64_t seed_ = 1;
    bool tearingDown_ = false;

    friend class Object;
};

}  // namespace engine
