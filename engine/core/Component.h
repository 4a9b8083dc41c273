#pragma once
// The base of every behaviour placed on a scene object. The engine calls the hooks in
// the frame order of the World; a component of an inactive object gets none.
#include <string>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
struct Collision;
class Sequence;
struct ComponentType;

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
    // Delayed calls of a registered operation by name.
    void invoke(const std::string& method, float delay);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();
    bool isInvoking(const std::string& method) const;

    // Schedules the destruction of an object at the end of the frame.
    void destroy(Object& o) const;
    void destroy(Component& c) const;

private:
    friend class Object;
    friend class World;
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
};

}  // namespace engine

#include "engine/core/RefField.h"
