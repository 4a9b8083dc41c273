#pragma once
// The base of every behaviour placed on a scene object. The engine calls the hooks in
// the frame order of the World; a component of an inactive object gets none.
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
struct Collision;
class Sequence;
struct ComponentType;

// The every-step and every-frame hooks, in the order a frame runs them; the world keeps
// one list per hook and visits a component only for those its type overrides.
enum HookList : int { kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2 };
constexpr int kFrameHookCount = 3;
enum FrameHook : unsigned {
    kFixedUpdateHook = 1u << kFixedUpdateList,
    kUpdateHook = 1u << kUpdateList,
    kLateUpdateHook = 1u << kLateUpdateList,
    kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}

    // Components without scene fields declare none.
    template <class F>
    void fields(F&) {}

    Object& object() const { return *object_; }
    World& world() const;
    const LifeToken& lifeToken() const { return life_; }
    std::string typeName() const;
    const ComponentType* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
    bool isDestroyed() const { return !life_->alive; }
    // Destroyed, or going at the end of this frame with itself or its object.
    bool isDestroying() const { return destroyPending_ || isDestroyed() || (object_ && object_->isDestroying()); }

    // Game time shortcuts.
    float time() const;
    float deltaTime() const;

    // Timed sequences owned by this component; they stop when its object is destroyed
    // or deactivated.
    void startSequence(Sequence sequence);
    void stopAllSequences();
    // Delayed calls of an operation this type registered (t.method in REGISTER_COMPONENT),
    // named by its member, so the compiler checks it and every caller can be found:
    //   invoke(&Player::WinGame, 2);
    // One that was never registered is refused at the call, with an error naming it.
    template <class T>
    void invoke(void (T::*operation)(), float delay) {
        if (const std::string* name = operationName(operation)) invokeNamed(*name, delay);
    }
    template <class T>
    void cancelInvoke(void (T::*operation)()) {
        if (const std::string* name = operationName(operation)) cancelInvokeNamed(*name);
    }
    void cancelInvoke();
    template <class T>
    bool isInvoking(void (T::*operation)()) const {
        const std::string* name = operationName(operation);
        return name && isInvokingNamed(*name);
    }

    // The registered name of one of this component's operations; null, with an error
    // logged, when its type registered no such operation.
    template <class T>
    const std::string* operationName(void (T::*operation)()) const {
        return registeredOperation([operation](const std::any& member) {
            const auto* m = std::any_cast<void (T::*)()>(&member);
            return m && *m == operation;
        });
    }

    // Schedules the destruction of an object at the end of the frame.
    void destroy(Object& o) const;
    void destroy(Component& c) const;

private:
    friend class Object;
    friend class World;
    void invokeNamed(const std::string& operation, float delay);
    void cancelInvokeNamed(const std::string& operation);
    bool isInvokingNamed(const std::string& operation) const;
    const std::string* registeredOperation(const std::function<bool(const std::any&)>& isIt) const;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::type_index typeIndex_{typeid(void)};
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool destroyPending_ = false;
    long long listIndex_ = -1;
    unsigned hooks_ = kAllFrameHooks;
    long long hookIndex_[kFrameHookCount] = {-1, -1, -1};
};

template <class T>
constexpr unsigned frameHooksOf() {
    using Hook = void (Component::*)();
    // &T::update names Component's own function unless T (or a base between) overrides it.
    return (std::is_same_v<decltype(&T::fixedUpdate), Hook> ? 0u : unsigned(kFixedUpdateHook)) |
           (std::is_same_v<decltype(&T::update), Hook> ? 0u : unsigned(kUpdateHook)) |
           (std::is_same_v<decltype(&T::lateUpdate), Hook> ? 0u : unsigned(kLateUpdateHook));
}

}  // namespace engine

#include "engine/core/RefField.h"
