#pragma once
// The demo bot of heist levels: presses play, then throws the variant's recorded
// solution (HeistBotPlan.h) when the content has one, else picks an open target it can
// see, drags until the hand's aim (or the finger's ray) lands on it and lets go. In run
// levels it swings to the farthest solid wall ahead that it can reach. Every throw waits
// until nothing moves, so a list of throws plays out the same way each time.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autoplay/AutoplayStrategy.h"
#include "game/autoplay/HeistBotPlan.h"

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
    // No throw under way and no item or guard in motion.
    static bool Settled(engine::World& world);

    // Throws these, in order, instead of a recorded solution; `thenSearch` false stops
    // after them (the solver tries throws one list at a time).
    void play(HeistPlan plan, bool thenSearch = true);
    // Throws released so far in this scene.
    int thrown() const { return thrown_; }
    // Every throw of the given list is released and the last one has ended.
    bool planDone(engine::World& world) const;

private:
    enum class Phase { Idle, Pressed, Aiming };
    std::optional<HeistThrow> nextThrow(engine::World& world);
    std::optional<HeistThrow> searchThrow(engine::World& world);
    engine::Object* pickTarget(engine::World& world, const engine::Vec3& from);
    bool ready(engine::World& world);

    Phase phase_ = Phase::Idle;
    HeistThrow current_;
    HeistPlan plan_;
    size_t planNext_ = 0;
    bool planGiven_ = false;
    bool planLoaded_ = false;
    bool thenSearch_ = true;
    int thrown_ = 0;
    int frames_ = 0;
    double readySince_ = -1;
    double playClicked_ = -1;
    double sceneSeen_ = -1;
};

}  // namespace game
