#pragma once
// The catch point on the rope tip or the fist. It sweeps the path it travelled every
// physics step and reports the first solid thing it touches, once per arming: it is
// armed each time it is enabled. Triggers on the way are entered, not caught.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/LayerMask.h"
#include "game/heist/Item.h"

namespace engine {
class Collider;
}

class Anchor : public engine::Component {
public:
    engine::Ref<engine::Object> pointAnchor;
    engine::Ref<Item> target;
    std::function<void()> onImpact;
    engine::Vec3 prePos{0, 0, 0};
    engine::LayerMask layerMask;
    bool hasItem = false;

    template <class F>
    void fields(F& f) {
        f("pointAnchor", pointAnchor);
        f("target", target);
        f("prePos", prePos);
        f("layerMask", layerMask);
        f("hasItem", hasItem);
    }

    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

    // The collider on the catch point's node, the one the hand switches on for the
    // outward flight; null when the node has none.
    engine::Collider* ownCollider() const;
    void setColliderEnabled(bool enabled) const;

private:
    void enterCrossedTriggers(const engine::Vec3& from, const engine::Vec3& d, float length);

public:

    static constexpr float kRadius = 0.05f;
};
