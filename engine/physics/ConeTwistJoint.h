#pragma once
// A ball joint with limits (shoulders, hips, neck): `axis` may swing within a cone,
// swingSpan1 degrees about swingAxis and swingSpan2 about the axis across both, and
// twist about itself by up to twistSpan degrees either way.
#include "engine/physics/Joint.h"

namespace engine {

class ConeTwistJoint : public Joint {
public:
    Vec3 swingAxis{0, 1, 0};  // in this object's space
    float swingSpan1 = 45;
    float swingSpan2 = 45;
    float twistSpan = 30;

    template <class F>
    void fields(F& f) {
        Joint::fields(f);
        f("swingAxis", swingAxis);
        f("swingSpan1", swingSpan1);
        f("swingSpan2", swingSpan2);
        f("twistSpan", twistSpan);
    }
};

}  // namespace engine
