#pragma once
// A mine on the course: the first runner to step on it is blown up, and the mine is
// spent.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

class Mine : public engine::Component {
public:
    engine::Ref<engine::Object> mine;
    engine::Ref<engine::Object> effectExplosion;
    float force = 15;

    template <class F>
    void fields(F& f) {
        f("mine", mine);
        f("effectExplosion", effectExplosion);
        f("force", force);
    }

    void onTriggerEnter(engine::Collider& other) override;
    void Explosion();

    // The blast shakes the view.
    static constexpr float kShakeAmplitude = 0.35f;
    static constexpr float kShakeTime = 0.6f;
};
