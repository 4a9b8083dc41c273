#pragma once
// Keeps a knocked guard where he stands: the hand's body, flying at him, would launch
// him metres through fences and the floor. His launch is capped, he never drifts
// further than `reach` from his place, never sinks into the floor and never passes the
// middle of an alarm fence from the side he stood on (he may still step into its beam).
// A kinematic guard is never pushed and is left alone.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class KnockLimit : public engine::Component {
public:
    float reach = 1.5f;     // metres from his place, across the floor
    float maxSpeed = 3.0f;  // of a launch across the floor, metres per second
    float maxRise = 1.5f;   // upwards, metres per second

    template <class F>
    void fields(F& f) {
        f("reach", reach);
        f("maxSpeed", maxSpeed);
        f("maxRise", maxRise);
    }

    void start() override;
    void fixedUpdate() override;
    // Again after the physics steps, so no frame is drawn with him beyond his limits.
    void update() override;

    const engine::Vec3& home() const { return home_; }

private:
    void hold(bool step);
    void findFences();

    engine::Vec3 home_{0};
    bool fencesFound_ = false;
    std::vector<engine::Ref<engine::Collider>> fences_;
};
