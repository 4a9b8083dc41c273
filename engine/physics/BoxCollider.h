#pragma once
// A box: size along the object's axes.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    template <class F>
    void fields(F& f) {
        Collider::fields(f);
        f("size", size);
    }

    ColliderShape localShape() const override;
};

}  // namespace engine
