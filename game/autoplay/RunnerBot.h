#pragma once
// The demo bot of runner levels: presses Play, holds the touch on the joystick while the
// green lamp is on and the doll sings, lets go when the red lamp lights (after a human
// reaction time, now and then slow), and steers the way through the mines and saws that
// it sees on the course, a sliding saw taking up the whole rail it rides. Where no way
// goes round every rail, it heads through and waits before a rail for its saw to pass.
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
    // A sliding saw as seen: where it was last frame, and how fast it goes along its rail.
    struct Slider {
        engine::Ref<TrapObject> saw;
        float x = 0, vx = 0;
        bool seen = false;
    };

    // The course's hazards as the runner's middle must keep out of them; with `crossRails`
    // a sliding saw's rail is left open, to be crossed when its saw is away.
    RunnerLanes course(float runnerRadius, bool crossRails) const;
    // The lane to head for; `crossRails` tells whether the way crosses a rail.
    float lane(const Player& me, bool& crossRails) const;
    // Whether going on now from `at` towards `lane` meets a sliding saw on its rail.
    bool sawComing(const Player& me, float lane) const;
    // Whether the runner stands where a sliding saw's path crosses its own.
    bool onRail(const Player& me) const;
    void watchSliders(double now);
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
    std::vector<Slider> sliders_;
    double watchedAt_ = -1;
    engine::Vec2 thumb_{0, 0};
};

}  // namespace game
