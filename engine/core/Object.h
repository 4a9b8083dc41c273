#pragma once
// A scene object: name, tag, layer, active flag, transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// The frame hooks (fixedUpdate, update, lateUpdate) a component type overrides, as bits
// of FrameHook (Component.h).
template <class T>
constexpr unsigned frameHooksOf();

class Component;
class World;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    World& world() const { return *world_; }
    const LifeToken& lifeToken() const { return life_; }
    long long serial() const { return serial_; }
    bool isDestroyed() const { return !life_->alive; }
    // Destroyed, or going at the end of this frame (itself or an ancestor).
    bool isDestroying() const {
        for (const Object* o = this; o; o = o->parent_)
            if (o->destroyPending_) return true;
        return isDestroyed();
    }

    // ---- active flag ----
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // ---- hierarchy ----
    Object* parent() const { return parent_; }
    Object* root();
    size_t childCount() const { return children_.size(); }
    Object* child(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    // Re-parents; with keepWorldPose the world pose stays, otherwise the local one does.
    void setParent(Object* newParent, bool keepWorldPose = true);
    // Direct child by name, or a path "A/B/C" below this object.
    Object* find(std::string_view path) const;
    // First object of this subtree (depth first, self included) with that name.
    Object* findInDescendants(std::string_view name);
    std::string path() const;
    // Position among the parent's children (or among the roots of its kind); the child
    // order is the draw and layout order of UI elements.
    size_t siblingIndex() const;
    // Moves this object to index i among its siblings (clamped to the last place);
    // the others keep their relative order.
    void setSiblingIndex(size_t i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(static_cast<size_t>(-1)); }
    bool isAncestorOf(const Object* other) const;
    // Changes whenever an object below this one is added, removed (or marked to go),
    // moved or reordered, so that paths found below it can be kept until then.
    // Renaming is not seen.
    unsigned long long treeVersion() const { return treeVersion_; }

    // ---- transform (world convention of Math.h) ----
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        moved(false);
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        moved(false);
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        moved(true);
    }
    void setLocalEuler(const Vec3& e) { setLocalRotation(euler(e)); }
    Vec3 localEuler() const { return eulerAngles(localRotation_); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEuler(const Vec3& e) { setRotation(euler(e)); }
    Vec3 eulerAnglesWorld() const { return eulerAngles(rotation()); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void lookAt(const Vec3& point, const Vec3& up = kUp);
    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    // A count of the transform writes in this world, so that what was worked out from a
    // world pose can be kept until this object or an ancestor is moved, turned, scaled or
    // re-parented (a write of the same value counts too).
    unsigned long long transformCount() const { return *transformCount_; }
    // No local transform of this object or its ancestors written, nor any re-parented,
    // since transformCount() was `count`.
    bool poseSince(unsigned long long count) const {
        for (const Object* o = this; o; o = o->parent_)
            if (o->movedAt_ > count) return false;
        return true;
    }
    // The same for scales and parents only.
    bool scaleAndParentsSince(unsigned long long count) const {
        for (const Object* o = this; o; o = o->parent_)
            if (o->scaledAt_ > count) return false;
        return true;
    }

    // ---- components ----
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), std::type_index(typeid(T)), frameHooksOf<T>());
        return raw;
    }
    Component* addComponentByType(std::type_index type, std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !componentDying(c.get())) return t;
        return nullptr;
    }
    // getComponent<T>() for each of several types, in one pass over the list.
    template <class... T>
    void getFirstComponents(T*&... out) const {
        ((out = nullptr), ...);
        for (auto& c : components_) {
            if (componentDying(c.get())) continue;
            ((out = out ? out : componentCast<T>(c.get())), ...);
        }
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !componentDying(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return;
        // Straight into out: the bots ask for these every frame over the whole tree.
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !componentDying(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() {
        for (Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    void attach(std::unique_ptr<Component> c, std::type_index type, unsigned hooks);
    bool componentDying(const Component* c) const;
    void refreshActive(bool parentActive);
    std::unique_ptr<Object> detachChild(Object* child);
    std::vector<std::unique_ptr<Object>>& siblingList() const;
    // The children of this object changed: this one and its ancestors see it.
    void treeChanged();
    void moved(bool scaleOrParent) {
        movedAt_ = ++*transformCount_;
        if (scaleOrParent) scaledAt_ = movedAt_;
    }

    World* world_;
    LifeToken life_;
    long long serial_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    unsigned long long treeVersion_ = 0;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    unsigned long long* transformCount_;
    unsigned long long movedAt_ = 0;
    unsigned long long scaledAt_ = 0;
};

}  // namespace engine

#include "engine/core/Component.h"
