// One frame in the engine's order, and its end: destroyed objects go, a requested scene
// load happens.
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/core/time/DelayedCalls.h"
#include "engine/core/time/Sequencer.h"
#include "engine/core/tween/Tweens.h"

namespace engine {

template <class F>
void World::forEachWithHook(HookList hook, F&& f) {
    const std::vector<Component*>& list = hooked_[hook];
    const size_t n = list.size();
    visiting_[hook] = true;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_ || c->destroyPending_) continue;
        f(*c);
    }
    visiting_[hook] = false;
    if (!heldBack_[hook].empty()) addHeldBack(hook);
}

void World::frame(double dt) {
    clock.unscaledDeltaTime = float(dt);
    clock.deltaTime = float(dt * clock.timeScale);
    ++clock.frameCount;
    if (clock.lockstep && clock.timeScale == 1) {
        clock.time = double(clock.frameCount - clock.lockstepFrame) * dt;
    } else {
        clock.time += dt * clock.timeScale;
        // Full speed again counts on in whole steps from the nearest one, so a slowed
        // stretch leaves the times of everything after it as they would have been.
        // A frame of no time has no steps to count in (and time / 0 has no whole number).
        if (dt > 0) clock.lockstepFrame = clock.frameCount - std::llround(clock.time / dt);
    }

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

}  // namespace engine
