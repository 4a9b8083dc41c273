// Components joining the world: the hook lists they stand on, their creation and
// enable hooks once a build is complete, their scene-start hook, and their leaving.
#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/core/time/DelayedCalls.h"
#include "engine/core/time/Sequencer.h"

namespace engine {

void World::registerComponent(Component& c) {
    c.listIndex_ = (long long)components_.size();
    components_.push_back(&c);
    ++liveComponents_;
    for (int h = 0; h < kFrameHookCount; ++h)
        if (c.hooks_ & (1u << unsigned(h))) addToHookList(HookList(h), c);
}

// A component goes last on the list, as its object stands in the scene, unless a type
// that must run after its own is on it already: then it goes just ahead of the first
// one. While the list is being visited the lower part must not move, so such a
// component waits until the visit is over; it has not started, so the visit would pass
// it by anyway.
void World::addToHookList(HookList h, Component& c) {
    std::vector<Component*>& list = hooked_[h];
    const std::vector<std::type_index>& after = ComponentRegistry::get().runAfter(c.typeIndex_);
    size_t at = list.size();
    if (!after.empty())
        at = size_t(std::find_if(list.begin(), list.end(), [&](const Component* o) {
                        return o && std::find(after.begin(), after.end(), o->typeIndex_) != after.end();
                    }) - list.begin());
    if (at == list.size()) {
        c.hookIndex_[h] = (long long)list.size();
        list.push_back(&c);
    } else if (visiting_[h]) {
        heldBack_[h].push_back(Ref<Component>(&c));
        return;
    } else {
        list.insert(list.begin() + long(at), &c);
        for (size_t i = at; i < list.size(); ++i)
            if (list[i]) list[i]->hookIndex_[h] = (long long)i;
    }
    ++liveHooked_[h];
}

void World::addHeldBack(HookList h) {
    std::vector<Ref<Component>> held;
    held.swap(heldBack_[h]);
    for (const Ref<Component>& r : held)
        if (Component* c = r.get(); c && !c->destroyPending_) addToHookList(h, *c);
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

}  // namespace engine
