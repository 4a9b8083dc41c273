// Objects: made, found, copied from a tree or a template, queued for destruction and
// freed with their subtree once the frame ends.
#include <algorithm>
#include <functional>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

// Keeps the object tree, in which an object made here is owned by its parent's child list or,
// without a parent, by the scene's root list. A new child takes its active state from its parent.
// Destroying only sets a flag and queues a reference; World::endFrame later hands the object to
// destroyNow, which a scene load also calls directly for the old roots. The flag already hides an
// object from roots() and from searches by plain name.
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

// The flag makes a second call before the frame ends do nothing, so an object is queued once.
void World::destroy(Object& o) {
    if (o.destroyPending_ || o.isDestroyed()) return;
    o.destroyPending_ = true;
    if (o.parent_) o.parent_->treeChanged();
    destroyQueue_.push_back(Ref<Object>(&o));
}

// The component keeps its place in its object and in the hook lists until endFrame, but frame
// hooks pass it by as soon as the flag is set.
void World::destroy(Component& c) {
    if (c.destroyPending_ || c.isDestroyed()) return;
    c.destroyPending_ = true;
    destroyComponentQueue_.push_back(Ref<Component>(&c));
}

// Given a child, this moves its whole tree. A scene load takes down only sceneRoots_, so the
// change of list is what keeps the tree. The owning pointer moves and the object stays where it
// is, so pointers to it remain good.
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

// A name with a slash is split at the first one: "A/B/C" looks for an active root "A" and asks it
// for "B/C". A plain name is searched depth first, scene roots before persistent ones, and an
// inactive object hides everything below it.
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

// Hooks run in whole passes with parents ahead of children: the onDisable calls, then the
// onDestroy calls, then the release. Memory goes last, so the objects of the subtree still exist
// while the hooks run.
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
                // Taken out before the erase, so the tree is freed at the end of this block, when
                // the list no longer has a slot for it.
                auto keep = std::move(*it);
                list->erase(it);
                break;
            }
        }
    }
}

}  // namespace engine
