#pragma once
// A hinge: the bodies turn about `axis` only, within [minAngle, maxAngle] degrees when
// useLimits is set (elbows, knees).
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90;
    float maxAngle = 90;

    template <class F>
    void fields(F& f) {
        Joint::fields(f);
        f("useLimits", useLimits);
        f("minAngle", minAngle);
        f("maxAngle", maxAngle);
    }
};

}  // namespace engine
