#pragma once
// The game events a player should notice, each answered with a picture, a sound and,
// for the hard ones, a jolt of the view (MomentTable says which).
enum class Moment {
    Take,         // the rope or fist catches an item
    LastTake,     // the catch that completes the mission
    Stun,         // a guard is knocked out
    Alarm,        // an alarm beam is crossed
    CrackedWall,  // a cracked wall gives way under the hand
    WallLanding,  // the hand lands at a wall it pulled itself to
    PadLaunch,    // a launch pad throws an item
    Mine,         // a mine goes off under a runner
    Saw,          // a saw bites a runner
    Shot,         // a gun fires at a runner
    RedLight,     // the doll turns round
    Finish,       // the player's runner crosses the line
    Win,          // the win screen
    Lose,         // the lose screen
    Purchase,     // a skin is bought in the shop
    Count
};
