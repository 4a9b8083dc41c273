#pragma once
// The demo bot of runner levels: presses Play, holds the touch on the joystick while the
// green lamp is on and the doll sings, lets go when the red lamp lights (after a human
// reaction time, now and then slow), and steers round the mines and saws ahead, a
// sliding saw by the whole stretch it has been seen to sweep.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autoplay/AutoplayStrategy.h"

class Mine;
class TrapObject;

namespace engine {
class World;
}

namespace game {

class RunnerBot : public AutoplayStrategy {
public:
    bool wants(engine::World& world) override;
    void step(engine::World& world) override;
    void reset() override;

    // Seconds after the scene starts before the bot presses Play.
    static constexpr double kThinkBeforePlay = 0.6;

private:
    // -1 to 1: the joystick x that keeps the runner clear of what lies ahead.
    float steer() const;
    // Where the thumb goes on the stick: its middle, or higher up when something drawn
    // over the stick (the advertisement banner) would take the press.
    engine::Vec2 thumb(engine::World& world) const;

    double sceneStart_ = -1;
    bool clickedPlay_ = false;
    bool holding_ = false;
    double redSeenAt_ = -1;
    float reaction_ = 0.2f;
    // The course's hazards, gathered once per scene: walking the scene every frame costs
    // more than the level itself.
    std::vector<engine::Ref<Mine>> mines_;
    std::vector<engine::Ref<TrapObject>> traps_;
    // Lowest and highest x each trap has been seen at (sliding saws move).
    std::vector<engine::Vec2> trapSpan_;
    engine::Vec2 thumb_{0, 0};
};

}  // namespace game
