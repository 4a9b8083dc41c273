#pragma once
// A gun seen firing: its turret swings round to the runner, the muzzle flashes, and only
// then is the bullet seen leaving it. The shot is the gun's own and flies from the
// moment it was fired; this is what the player sees of it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class GunAim : public engine::Component {
public:
    static constexpr float kTurn = 0.14f;

    // `head`, the gun's visible turret (a child of the gun), still looks the way it
    // did (`was`, a world rotation) while the gun has already turned to its runner.
    // `model` is the bullet's visible model, hidden until the turret has come round;
    // `muzzle` how far ahead of the gun the barrel ends.
    static GunAim& Start(engine::Object& head, const engine::Quat& was, engine::Object* model, float muzzle);

    void update() override;
    bool turning() const { return age_ < kTurn; }

private:
    void finish();

    engine::Quat from_{1, 0, 0, 0};
    engine::Ref<engine::Object> model_;
    float muzzle_ = 0.8f;
    float age_ = kTurn;
};
