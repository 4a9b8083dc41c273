#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeName.h"
#include "engine/core/time/DelayedCalls.h"
#include "engine/core/time/Sequencer.h"
#include "engine/core/tween/Tweens.h"

namespace engine {

World::World(uint64_t seed)
    : random(seed),
      sequencer_(std::make_unique<Sequencer>(clock)),
      delayedCalls_(std::make_unique<DelayedCalls>(clock)),
      tweens_(std::make_unique<Tweens>(clock)),
      sequencer(*sequencer_),
      delayedCalls(*delayedCalls_),
      tweens(*tweens_) {}

World::~World() {
    tearingDown_ = true;
    sequencer.stopAll();
    sceneRoots_.clear();
    persistentRoots_.clear();
    systemOrder_.clear();
    // Last made goes first, out of the table before it dies, so a system's
    // destructor can still find the systems made before it.
    while (!systemsMade_.empty()) {
        const std::type_index t = systemsMade_.back();
        systemsMade_.pop_back();
        auto it = systems_.find(t);
        if (it == systems_.end()) continue;
        std::unique_ptr<System> dying = std::move(it->second);
        systems_.erase(it);
        dying.reset();
    }
    systems_.clear();
}

Content& World::content() {
    if (!content_) content_ = std::make_shared<Content>(Content::defaultRoot());
    return *content_;
}

Object& World::createObject(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object* raw = o.get();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(o));
        parent->treeChanged();
    } else {
        sceneRoots_.push_back(std::move(o));
    }
    return *raw;
}

void World::destroy(Object& o) {
    if (o.destroyPending_ || o.isDestroyed()) return;
    o.destroyPending_ = true;
    if (o.parent_) o.parent_->treeChanged();
    destroyQueue_.push_back(Ref<Object>(&o));
}

void World::destroy(Component& c) {
    if (c.destroyPending_ || c.isDestroyed()) return;
    c.destroyPending_ = true;
    destroyComponentQueue_.push_back(Ref<Component>(&c));
}

void World::dontDestroyOnLoad(Object& o) {
    Object& root = *o.root();
    if (root.persistent_) return;
    auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == sceneRoots_.end()) return;
    root.persistent_ = true;
    persistentRoots_.push_back(std::move(*it));
    sceneRoots_.erase(it);
}

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    out.reserve(sceneRoots_.size() + persistentRoots_.size());
    for (auto& r : sceneRoots_)
        if (!r->destroyPending_) out.push_back(r.get());
    for (auto& r : persistentRoots_)
        if (!r->destroyPending_) out.push_back(r.get());
    return out;
}

Object* World::find(std::string_view name) const {
    std::function<Object*(Object*)> search = [&](Object* o) -> Object* {
        if (!o->activeInHierarchy() || o->destroyPending_) return nullptr;
        if (o->name == name) return o;
        for (auto& c : o->children_)
            if (Object* f = search(c.get())) return f;
        return nullptr;
    };
    const size_t slash = name.find('/');
    for (Object* r : roots()) {
        if (slash != std::string_view::npos) {
            if (r->name == name.substr(0, slash) && r->activeInHierarchy())
                if (Object* f = r->find(name.substr(slash + 1)); f && f->activeInHierarchy()) return f;
            continue;
        }
        if (Object* f = search(r)) return f;
    }
    return nullptr;
}

Object& World::instantiate(const Object& original, Object* parent) {
    Object& copy = SceneLoader::copy(*this, original, parent);
    return copy;
}

Object& World::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
    Object& copy = SceneLoader::copy(*this, original, parent, &position, &rotation);
    return copy;
}

Object& World::instantiate(const std::string& templateName, Object* parent) {
    return SceneLoader::instantiateTemplate(*this, templateName, parent);
}

// ---- components ----

void World::registerComponent(Component& c) {
    c.listIndex_ = (long long)components_.size();
    components_.push_back(&c);
    ++liveComponents_;
    for (int h = 0; h < kFrameHookCount; ++h) {
        if (!(c.hooks_ & (1u << unsigned(h)))) continue;
        c.hookIndex_[h] = (long long)hooked_[h].size();
        hooked_[h].push_back(&c);
        ++liveHooked_[h];
    }
}

void World::componentActivated(Component& c) {
    if (building_ > 0 || c.destroyPending_ || c.isDestroyed()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (!c.object_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
        if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
    }
}

void World::componentDeactivated(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    sequencer.stopOwnedBy(&c);
}

void World::endBuild(const std::vector<Object*>& made) {
    --building_;
    if (building_ > 0) return;
    // Creation hooks run once every object and reference of the build exists.
    for (Object* o : made) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) componentActivated(*o->components_[i]);
    }
}

template <class F>
void World::forEachWithHook(HookList hook, F&& f) {
    const std::vector<Component*>& list = hooked_[hook];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_ || c->destroyPending_) continue;
        f(*c);
    }
}

void World::compactHookLists() {
    for (int h = 0; h < kFrameHookCount; ++h) {
        std::vector<Component*>& list = hooked_[h];
        if (liveHooked_[h] * 2 >= list.size()) continue;
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[h] = (long long)i;
    }
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Ref<Component>> pending;
    pending.swap(pendingStart_);
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            // Starts when it is next enabled (componentActivated queues it again).
            continue;
        }
        // A component whose object is already on its way out (a second single
        // instance that destroyed itself on creation) never starts.
        bool leaving = c->destroyPending_;
        for (Object* o = c->object_; o && !leaving; o = o->parent_) leaving = o->destroyPending_;
        if (leaving) continue;
        c->started_ = true;
        c->start();
    }
}

// ---- frame ----

void World::addSystem(std::type_index t, std::unique_ptr<System> s, const System* before) {
    System* raw = s.get();
    if (auto it = systems_.find(t); it != systems_.end()) {
        std::replace(systemOrder_.begin(), systemOrder_.end(), it->second.get(), raw);
        it->second = std::move(s);
        return;
    }
    systemsMade_.push_back(t);
    systems_[t] = std::move(s);
    systemOrder_.insert(std::find(systemOrder_.begin(), systemOrder_.end(), before), raw);
}

void World::missingSystem(std::type_index t) const {
    throw std::logic_error("no " + typeName(t) +
                           " system is installed in this world (installEngineSystems in engine/EngineSystems.h "
                           "installs the engine's when the world is set up)");
}

void World::frame(double dt) {
    clock.unscaledDeltaTime = float(dt);
    clock.deltaTime = float(dt * clock.timeScale);
    ++clock.frameCount;
    if (clock.lockstep && clock.timeScale == 1) clock.time = double(clock.frameCount) * dt;
    else clock.time += dt * clock.timeScale;

    // 1. Input. What a scene made since the last frame starts before any touch or click of
    // this frame reaches it: a button pressed on a scene's first frame finds its scene set up.
    runStarts();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->pollInput();

    // 2. Fixed physics steps catch up with game time: the components' step hooks, then
    // the systems' (Bullet's step and the contacts it delivers).
    runStarts();
    const double step = Clock::kFixedStep;
    while (clock.fixedTime + step <= clock.time + 1e-9) {
        clock.fixedTime += step;
        clock.inFixedStep = true;
        forEachWithHook(kFixedUpdateList, [](Component& c) { c.fixedUpdate(); });
        clock.inFixedStep = false;
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->physicsStep(float(step));
    }

    // 3. Every-frame hooks, then the systems that follow them (audio play heads, animators).
    runStarts();
    forEachWithHook(kUpdateList, [](Component& c) { c.update(); });
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->afterUpdate();

    // 4. Tweens advance and complete.
    tweens.advance();
    // 5. Timed sequences resume, delayed calls fire.
    sequencer.resume();
    delayedCalls.fire();

    // 6. Every-frame-after-all-others hooks.
    forEachWithHook(kLateUpdateList, [](Component& c) { c.lateUpdate(); });

    // 7. Render.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->render();

    // 8. End of frame: destroyed objects go, a requested scene load happens.
    endFrame();
}

void World::releaseComponent(Component& c) {
    if (c.listIndex_ >= 0 && size_t(c.listIndex_) < components_.size() && components_[c.listIndex_] == &c) {
        components_[c.listIndex_] = nullptr;
        --liveComponents_;
    }
    for (int h = 0; h < kFrameHookCount; ++h) {
        const long long i = c.hookIndex_[h];
        if (i >= 0 && size_t(i) < hooked_[h].size() && hooked_[h][size_t(i)] == &c) {
            hooked_[h][size_t(i)] = nullptr;
            --liveHooked_[h];
        }
        c.hookIndex_[h] = -1;
    }
    sequencer.stopOwnedBy(&c);
    delayedCalls.cancelAll(c);
    c.life_->alive = false;
}

void World::destroyNow(Object& root) {
    std::vector<Object*> subtree;
    std::function<void(Object*)> collect = [&](Object* o) {
        subtree.push_back(o);
        for (auto& ch : o->children_) collect(ch.get());
    };
    collect(&root);
    for (Object* o : subtree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
    }
    for (Object* o : subtree)
        for (auto& c : o->components_)
            if (c->awoken_ && c->life_->alive) {
                c->onDestroy();
                c->awoken_ = false;
            }
    for (Object* o : subtree) {
        for (auto& c : o->components_) releaseComponent(*c);
        o->life_->alive = false;
    }
    // Free the tree.
    if (root.parent_) {
        auto keep = root.parent_->detachChild(&root);
    } else {
        for (auto* list : {&sceneRoots_, &persistentRoots_}) {
            auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == &root; });
            if (it != list->end()) {
                auto keep = std::move(*it);
                list->erase(it);
                break;
            }
        }
    }
}

void World::endFrame() {
    // Destruction can queue more destruction (hooks that destroy other objects).
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++guard) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            releaseComponent(*c);
            auto& list = c->object_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                auto keep = std::move(*it);
                list.erase(it);
            }
        }
        std::vector<Ref<Object>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs) {
            Object* o = r.get();
            if (!o) continue;
            // An ancestor queued too frees this one with it.
            bool ancestorQueued = false;
            for (Object* p = o->parent_; p; p = p->parent_) ancestorQueued = ancestorQueued || p->destroyPending_;
            if (ancestorQueued && o->parent_ && o->parent_->life_->alive) {
                bool parentGoing = false;
                for (auto& q : objs) parentGoing = parentGoing || (q.get() && q.get()->isAncestorOf(o));
                if (parentGoing) continue;
            }
            destroyNow(*o);
        }
    }
    if (liveComponents_ * 2 < components_.size()) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = (long long)i;
    }
    compactHookLists();

    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->endFrame();

    if (pendingAsync_ && clock.frameCount >= pendingAsync_->readyFrame) {
        auto load = pendingAsync_;
        pendingAsync_.reset();
        applySceneLoad(load->name, load->parsed, content().scenePath(load->name).string());
        load->parsed = Json();
        load->progress = 1;
        load->isDone = true;
    }
    if (!pendingScene_.empty()) {
        const std::string name = pendingScene_;
        pendingScene_.clear();
        loadSceneNow(name);
    }
}

// ---- scenes ----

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

Json World::dumpState() const {
    Json out = Json::object();
    out["scene"] = sceneName_;
    out["time"] = clock.time;
    for (const auto& [name, fn] : stateSections_) out[name] = fn();
    Json objects = Json::array();
    std::function<void(const Object&)> dump = [&](const Object& o) {
        Json j = Json::object();
        j["path"] = o.path();
        j["active"] = o.activeSelf();
        j["activeInHierarchy"] = o.activeInHierarchy();
        j["tag"] = o.tag;
        j["layer"] = o.layer;
        // Rounded so that dumps compare without float noise.
        auto round = [](float v) {
            const double r = std::round(double(v) * 10000.0) / 10000.0;
            return r == 0 ? 0.0 : r;
        };
        auto vec = [&](const Vec3& v) { return Json::array({round(v.x), round(v.y), round(v.z)}); };
        j["position"] = vec(o.position());
        j["rotation"] = vec(eulerAngles(o.rotation()));
        j["scale"] = vec(o.localScale());
        Json comps = Json::array();
        for (auto& c : o.components()) comps.push_back(c->typeName());
        j["components"] = comps;
        objects.push_back(j);
        for (auto& ch : o.children()) dump(*ch);
    };
    for (auto& r : sceneRoots_) dump(*r);
    for (auto& r : persistentRoots_) dump(*r);
    out["objects"] = objects;
    return out;
}

}  // namespace engine
