#pragma once
// A rival's legs: the rival's own physics step drives them, never the player's finger.
#include "game/runner/MoveCharacter.h"

class MoveCharacterAI : public MoveCharacter {
public:
    float maxSpeed = 300;
    float minSpeed = 200;

    template <class F>
    void fields(F& f) {
        MoveCharacter::fields(f);
        f("maxSpeed", maxSpeed);
        f("minSpeed", minSpeed);
    }

    void start() override;
    void fixedUpdate() override {}
    // Rivals stop and start by their own rule, whatever the finger does.
    void Stand() override {}
};
