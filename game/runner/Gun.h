#pragma once
// A gun by the doll: when asked, it turns to its target and fires a homing bullet
// copied from its template. Copies that have landed are fired again. What is seen of
// it, a turret that swings round, lives on its child "Head", if it has one.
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

    // How far ahead of the turret's middle its barrel ends.
    static constexpr float kMuzzle = 1.25f;

private:
    // A copy of the template ready to fly: one of ours that has landed, or a new one.
    engine::Object& shot();

    std::vector<engine::Ref<engine::Object>> shots_;
};
