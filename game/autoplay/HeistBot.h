#pragma once
// The demo bot of heist levels: presses play, then picks an open target it can see,
// drags until the hand's aim (or the finger's ray) lands on it and lets go. In run
// levels it swings to the farthest solid wall ahead that it can reach.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autoplay/AutoplayStrategy.h"

namespace engine {
class Object;
}

namespace game {

class HeistBot : public AutoplayStrategy {
public:
    bool wants(engine::World& world) override;
    void step(engine::World& world) override;
    void reset() override;

    // The pointer position, relative to the press, that turns the hand from straight
    // ahead to `direction` (0.15 degree per pixel; finger right turns right, up tilts up).
    static engine::Vec2 DragFor(const engine::Vec3& direction);

private:
    enum class Phase { Idle, Pressed, Aiming };
    void stepHand(engine::World& world);
    void stepSecondHand(engine::World& world);
    engine::Object* pickTarget(engine::World& world, const engine::Vec3& from);

    Phase phase_ = Phase::Idle;
    engine::Ref<engine::Object> target_;
    engine::Vec2 press_{360, 560};
    int frames_ = 0;
    double nextAction_ = 0;
    double playClicked_ = -1;
    double sceneSeen_ = -1;
};

}  // namespace game
