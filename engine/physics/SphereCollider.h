/*
 * A ball-shaped collider that adds its radius to the fields Collider already lists.
 */
#pragma once
// A sphere.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class F>
    void fields(F& f) {
        Collider::fields(f);
        f("radius", radius);
    }

    ColliderShape localShape() const override;
};

}  // namespace engine
