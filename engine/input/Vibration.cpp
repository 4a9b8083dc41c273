#include "engine/input/Vibration.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

Vibration::Vibration(World&) {}

Vibration::~Vibration() {
    closeControllers();
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Vibration::pulse(float seconds, float strength) {
    seconds = std::max(0.0f, seconds);
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (seconds <= 0 || strength <= 0) return;
    ++pulses_;
    lastSeconds_ = seconds;
    lastStrength_ = strength;
    const int ms = int(std::lround(seconds * 1000));
    Log::debug("vibrate " + std::to_string(ms) + " ms at " + std::to_string(int(std::lround(strength * 100))) + "%");
#ifdef __EMSCRIPTEN__
    // Phones without a motor, and desktop browsers, say no; that is no fault.
    emscripten_vibrate(ms);
#endif
    rumbleControllers(seconds, strength);
}

void Vibration::rumbleControllers(float seconds, float strength) {
    // Only with a window: a headless run has no controllers to feel it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!controllersUp_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        controllersUp_ = true;
    }
    // Controllers come and go: the unplugged ones are let go, new ones opened. An open
    // one stays open, since closing it would cut its rumble short.
    std::erase_if(controllers_, [](SDL_GameController* pad) {
        if (SDL_GameControllerGetAttached(pad)) return false;
        SDL_GameControllerClose(pad);
        return true;
    });
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        const bool open = std::any_of(controllers_.begin(), controllers_.end(), [id](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
        });
        if (!open)
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) controllers_.push_back(pad);
    }
    const auto level = Uint16(std::lround(strength * 0xffff));
    const auto ms = Uint32(std::lround(seconds * 1000));
    for (SDL_GameController* pad : controllers_) SDL_GameControllerRumble(pad, level, level, ms);
}

void Vibration::closeControllers() {
    for (SDL_GameController* pad : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
}

}  // namespace engine
