#pragma once
// A gun at the side of the course: when asked, it turns to its target and fires a
// homing bullet copied from its template. Copies that have landed are fired again.
#include <vector>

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

private:
    // A copy of the template ready to fly: one of ours that has landed, or a new one.
    engine::Object& shot();

    std::vector<engine::Ref<engine::Object>> shots_;
};
