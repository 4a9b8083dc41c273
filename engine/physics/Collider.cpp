/*
 * Connects a collider component to PhysicsWorld and works out its shape in world space. Enabling
 * registers it, disabling or destroying it takes it out, and physics_ is non-null just while it is
 * registered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (physics_) physics_->remove(*this);
}

void Collider::onEnable() { world().system<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    if (physics_) physics_->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the physics world answers from its own records. Otherwise the nearest
    // active Rigidbody at or above this object is looked up in the scene.
    if (physics_) return physics_->ownerOf(*this);
    for (Object* o = &object(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled() && !rb->isDestroying())
                return rb;
    return nullptr;
}

ColliderShape Collider::worldShape() const {
    ColliderShape s = localShape();
    const Object& o = object();
    const Vec3 sc = glm::abs(o.lossyScale());
    const Quat r = o.rotation();
    // The centre uses the signed scale, so mirroring moves it to the other side, while sizes use
    // the absolute scale.
    s.position = o.position() + r * (center * o.lossyScale());
    s.rotation = r;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            s.halfExtents *= sc;
            break;
        case ColliderShape::Kind::Sphere:
            s.radius *= std::max({sc.x, sc.y, sc.z});
            break;
        case ColliderShape::Kind::Capsule: {
            const int a = std::clamp(s.axis, 0, 2);
            // The larger of the two scales across the axis; for axis 1 these are z and x.
            const float across = std::max(sc[(a + 1) % 3], sc[(a + 2) % 3]);
            s.radius *= across;
            // Checked again because the radius may have outgrown the height: radius 0.5, height 2,
            // scale (3,1,1) gives radius 1.5 and height 3.
            s.height = std::max(s.height * sc[a], 2 * s.radius);
            break;
        }
    }
    s.layer = o.layer;
    s.collider = this;
    s.attached = attachedRigidbody() != nullptr;
    return s;
}

}  // namespace engine
