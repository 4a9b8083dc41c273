#pragma once
// Vibration where the device has it: a phone's, through the browser's vibration call in
// the web build, and the rumble of every game controller plugged in while the game has
// a window. Headless, or with neither, nothing is felt; each pulse is still counted and
// written to the debug log, so a run shows what a player would have felt.
#include <vector>

#include "engine/core/System.h"

struct _SDL_GameController;

namespace engine {

class World;

class Vibration : public System {
public:
    explicit Vibration(World& world);
    ~Vibration() override;
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    // A pulse of `seconds` at `strength` (0 to 1; a phone only knows on and off).
    void pulse(float seconds, float strength);

    int pulses() const { return pulses_; }
    float lastSeconds() const { return lastSeconds_; }
    float lastStrength() const { return lastStrength_; }

private:
    void rumbleControllers(float seconds, float strength);
    void closeControllers();

    int pulses_ = 0;
    float lastSeconds_ = 0;
    float lastStrength_ = 0;
    bool controllersUp_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace engine
