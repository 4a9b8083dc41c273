#pragma once
#include "engine/core/Math.h"

// What a heist level asks of the player's hand: to start when Play is pressed, where it
// stands along the course, and to run through the door once a run level is won. The hand
// answers it, so the level needs nothing of the hand.
class LevelHand {
public:
    virtual ~LevelHand() = default;
    virtual void StartGame() = 0;
    virtual void RunToDoor() = 0;
    // World z of the hand: a run level is won once it passes the goal line.
    virtual float courseDepth() const = 0;
    // A point this far ahead of the hand, where a won run level's flourish plays.
    virtual engine::Vec3 ahead(float distance) const = 0;
};
