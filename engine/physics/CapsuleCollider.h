#pragma once
// A capsule: a cylinder with half-sphere caps; height is end to end, caps included.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // the axis it lies along: 0 x, 1 y, 2 z

    template <class F>
    void fields(F& f) {
        Collider::fields(f);
        f("radius", radius);
        f("height", height);
        f("direction", direction);
    }

    ColliderShape localShape() const override;
};

}  // namespace engine
