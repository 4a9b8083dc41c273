#pragma once
// A rival runner: starts somewhere in the start band, runs each green phase in a fresh
// random heading at its own speed, freezes at red except for a small chance of failing
// (then it keeps moving and gets shot). Arriving at the goal it jumps and stays put.
#include <cmath>

#include "game/runner/Player.h"

class PlayerAI : public Player {
public:
    float percentForDie = 1;
    float delayDie = 0;
    bool isRunning = false;

    template <class F>
    void fields(F& f) {
        Player::fields(f);
        f("percentForDie", percentForDie);
        f("delayDie", delayDie);
        f("isRunning", isRunning);
    }

    void start() override;
    void fixedUpdate() override;

    void ArrivedGoal() override;
    void Die() override;
    void DieExplosion(float _force, engine::Vec3 _dir) override;

    void RandomDirection();
    void RandomMove();

    // Whether a draw r from 0 to 999 makes a rival with this percentage fail: in tenths
    // of a percent, rounded down, so 0.7 fails 8 draws of 1000 despite its float error.
    static bool Fails(float percentForDie, int r) { return std::floor(10 * percentForDie + 1e-3f) >= float(r); }
};
