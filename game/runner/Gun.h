#pragma once
// A gun at the side of the course: when asked, it turns to its target and fires a
// homing bullet copied from its template.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

class Gun : public engine::Component {
public:
    engine::Ref<engine::Object> bullet;
    engine::Ref<engine::Object> target;
    bool isFired = false;

    template <class F>
    void fields(F& f) {
        f("bullet", bullet);
        f("target", target);
        f("isFired", isFired);
    }

    void Fire();
};
