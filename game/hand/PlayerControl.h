#pragma once
// The hand of a heist level. For now only what the level's mission needs of it: it
// registers itself with the game manager, starts play and runs to the door of a run level.
#include "engine/core/Component.h"

class PlayerControl : public engine::Component {
public:
    template <class F>
    void fields(F&) {}

    void start() override;
    // Puts the hand into play; play is Running once it is in place.
    void StartGame();
    // The advance through the door once a run level's goal line is reached.
    void RunToDoor();
};
