#pragma once
// One camera mode: a fixed pose, or follow parameters for tracking a target.
// Modes are shared records: a transition remembers the very record it was asked for.
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

struct CameraModeInfo {
    engine::Vec3 camPos{0, 0, 0};
    engine::Vec3 camRotate{0, 0, 0};
    float fiewOfView = 0;
    bool isFollow = false;
    float height = 0;
    float distance = 0;
    float angle = 0;
    bool isClimbMoutain = false;
    bool freeZ = false;
    bool freeX = false;
    bool freeY = false;

    template <class F>
    void fields(F& f) {
        f("camPos", camPos);
        f("camRotate", camRotate);
        f("fiewOfView", fiewOfView);
        f("isFollow", isFollow);
        f("height", height);
        f("distance", distance);
        f("angle", angle);
        f("isClimbMoutain", isClimbMoutain);
        f("freeZ", freeZ);
        f("freeX", freeX);
        f("freeY", freeY);
    }
};
