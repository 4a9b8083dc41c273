#pragma once
// The demo bot of runner levels: presses Play, holds the touch on the joystick while the
// green lamp is on and the doll sings, lets go when the red lamp lights (after a human
// reaction time, now and then slow), and steers the way through the mines and saws that
// it sees on the course, a sliding saw taking up the whole rail it rides.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autoplay/AutoplayStrategy.h"
#include "game/autoplay/RunnerLanes.h"

class Mine;
class Player;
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
    // The course's hazards as the runner's middle must keep out of them.
    RunnerLanes course(float runnerRadius) const;
    // -1 to 1: the joystick x that takes the runner to the lane clear of what lies ahead.
    float steer(const Player& me) const;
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
    engine::Vec2 thumb_{0, 0};
};

}  // namespace game
