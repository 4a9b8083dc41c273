#pragma once
// Turns its object about its own axes at a steady speed (degrees per second).
#include "engine/core/Component.h"

class RotateObject : public engine::Component {
public:
    engine::Vec3 rotateSpeed{0, 0, 0};

    template <class F>
    void fields(F& f) {
        f("rotateSpeed", rotateSpeed);
    }

    void update() override;
};
