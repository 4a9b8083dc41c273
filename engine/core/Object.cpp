/*
 * Implements the scene tree: ownership, active state, transforms and component attachment. An
 * object is owned by its parent's child list or by one of the world's two root lists, and
 * re-parenting moves that ownership. World poses are not stored but worked out by walking up the
 * parents. Writes to the transform stamp the object from a counter shared through the world, while
 * changes to a child list raise the version of each object up to the root, so callers can tell
 * when kept results are stale.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string n)
    : name(std::move(n)),
      world_(&world),
      life_(std::make_shared<Lifetime>()),
      serial_(world.nextSerial()),
      transformCount_(&world.transformCount_) {
    // Stamps the new object as later than any count taken before it existed.
    moved(true);
}

// Runs before the members are destroyed, so holders of the token already see the object as dead
// while its children and components go.
Object::~Object() { life_->alive = false; }

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk: the subtree depends on this object only through this
    // flag. A child switched off itself therefore stays off when its parent is turned on.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Indexing stays valid if a call appends to the list, where an iterator might not.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now) world_->componentActivated(*c);
        else world_->componentDeactivated(*c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Object::treeChanged() {
    for (Object* o = this; o; o = o->parent_) ++o->treeVersion_;
}

// Hands ownership to the caller and leaves the child's parent_ as it was. Null, with no version
// change, if it is not a direct child.
std::unique_ptr<Object> Object::detachChild(Object* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    treeChanged();
    std::unique_ptr<Object> out = std::move(*it);
    children_.erase(it);
    return out;
}

std::vector<std::unique_ptr<Object>>& Object::siblingList() const {
    if (parent_) return parent_->children_;
    return persistent_ ? world_->persistentRoots_ : world_->sceneRoots_;
}

size_t Object::siblingIndex() const {
    auto& list = siblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Object::setSiblingIndex(size_t i) {
    auto& list = siblingList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    if (parent_) parent_->treeChanged();
    std::unique_ptr<Object> self = std::move(*it);
    list.erase(it);
    // The index counts places after the removal: in A, B, C, moving A to 2 gives B, C, A. The
    // largest size_t is cut to the list size and so means last.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(i, list.size())), std::move(self));
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // Going under itself or a descendant would make a cycle that the upward walks never leave.
    if (newParent && (newParent == this || isAncestorOf(newParent))) return;
    // The world pose has to be read before parent_ changes, since it is computed through the old
    // parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    std::unique_ptr<Object> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else {
        auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
            auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
            if (it != list.end()) {
                self = std::move(*it);
                list.erase(it);
            }
        };
        take(world_->sceneRoots_);
        if (!self) take(world_->persistentRoots_);
    }
    // An object that no list owns stays unchanged.
    if (!self) return;
    parent_ = newParent;
    moved(true);
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        newParent->treeChanged();
    } else {
        (persistent_ ? world_->persistentRoots_ : world_->sceneRoots_).push_back(std::move(self));
    }
    // The setters now convert through the new parent. Scale is divided per axis: world 2 under a
    // parent of 4 gives local 0.5. Where the parent's scale is 0, the world value is taken as the
    // local one.
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        localScale_ = Vec3{ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        moved(true);
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// An empty path gives this object. Each step takes the first child of that name not marked to go
// and never backs up: with two children "A", "A/B" looks only in the first.
Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

Object* Object::findInDescendants(std::string_view n) {
    if (name == n) return this;
    for (auto& c : children_)
        if (Object* f = c->findInDescendants(n)) return f;
    return nullptr;
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name : name; }

bool Object::isAncestorOf(const Object* other) const {
    for (const Object* o = other ? other->parent_ : nullptr; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Vec3 Object::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// A per-axis product that ignores rotations between the levels.
Vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Object::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    moved(false);
}

void Object::setRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalising
    // keeps rounding errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    moved(false);
}

void Object::lookAt(const Vec3& point, const Vec3& upDir) { setRotation(lookRotation(point - position(), upDir)); }

Mat4 Object::localMatrix() const {
    // Scale acts on a point first, then rotation, then translation.
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Object::worldMatrix() const { return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix(); }

Vec3 Object::transformPoint(const Vec3& local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }

Vec3 Object::inverseTransformPoint(const Vec3& w) const { return Vec3(glm::inverse(worldMatrix()) * Vec4(w, 1)); }

void Object::attach(std::unique_ptr<Component> c, std::type_index type, unsigned hooks) {
    Component* raw = c.get();
    // The back pointer, type and hooks are set before the world is told of the component. While
    // the world is building, activation is not done here.
    raw->object_ = this;
    raw->typeIndex_ = type;
    raw->type_ = ComponentRegistry::get().find(type);
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    world_->registerComponent(*raw);
    if (activeInHierarchy_ && !world_->isBuilding()) world_->componentActivated(*raw);
}

Component* Object::addComponentByType(std::type_index type, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    const ComponentType* t = ComponentRegistry::get().find(type);
    // A type missing from the registry gets all frame hooks, as its overrides are not known.
    attach(std::move(c), type, t ? t->hooks : unsigned(kAllFrameHooks));
    return raw;
}

bool Object::componentDying(const Component* c) const { return c->destroyPending_ || !c->life_->alive; }

}  // namespace engine
