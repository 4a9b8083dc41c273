#pragma once
// Marks the player's own runner among look-alike rivals: a ring on the ground and an
// arrow bobbing over its head, in a colour no skin uses. Both follow the runner and
// go with it when it dies.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class RunnerMarker : public engine::Component {
public:
    engine::Vec4 color{1.0f, 0.93f, 0.1f, 1};
    float arrowHeight = 2.35f;

    template <class F>
    void fields(F& f) {
        f("color", color);
        f("arrowHeight", arrowHeight);
    }

    void start() override;
    void update() override;

    static constexpr int kRingBars = 20;
    static constexpr float kRingRadius = 0.62f;

    engine::Object* ring() const { return ring_.get(); }
    engine::Object* arrow() const { return arrow_.get(); }

private:
    engine::Ref<engine::Object> ring_;
    engine::Ref<engine::Object> arrow_;
    float clock_ = 0;
};
