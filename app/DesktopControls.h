#pragma once
// Keys and game controllers on the desktop, played as the touch screen is: they press,
// drag and release the one pointer and hold the on-screen stick, so the levels and the
// panels answer them exactly as they answer a finger.
//
//   runner levels: Space or Up (a trigger or A) held runs; arrows, WASD or the left
//                  stick steer;
//   heist levels:  arrows, WASD or the right stick aim at the mouse's rate, Space (A) throws;
//   everywhere:    Return (Start) presses the focused control, else the screen's main
//                  button; B is the back key; Tab (Shift+Tab back) moves the focus
//                  among the controls a finger could press;
//   on a panel or a screen not in play: the arrows, WASD and the d-pad move the focus,
//                  and A presses the focused control.
//
// Controllers are opened as they are plugged in (the window must have started SDL's
// game controller interface: openControllers()).
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class World;
}

namespace app {

class DesktopControls {
public:
    // Screen pixels the pointer moves per second with a key held or a stick pushed
    // fully over: 90 degrees of aim a second.
    static constexpr float kAimRate = 600;
    // The part of a stick's travel that counts as at rest.
    static constexpr float kDeadZone = 0.2f;
    // The buttons that go on from each screen, in the order they are looked for.
    static constexpr const char* kMainButtons[] = {"PlayButton", "ContinueButton", "RetryButton"};

    explicit DesktopControls(engine::World& world);
    ~DesktopControls();
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // Starts SDL's game controller interface; plugged-in controllers then arrive as events.
    void openControllers();
    void handleEvent(const SDL_Event& event);
    // Before each frame: turns what is held into the pointer and the stick.
    void update(double dt);

private:
    enum Dir { Left, Right, Up, Down };
    engine::Vec2 keyDirection() const;
    bool runHeld() const;
    void pressMainButton();
    // The arrows move the focus instead of steering or aiming: a panel is open, or no
    // level is being played.
    bool navigating() const;
    // An arrow, WASD or the d-pad pressed: moves the focus when navigating.
    bool moveFocus(Dir dir);
    bool pressLevel();
    void releaseLevel();
    void closeControllers();

    engine::World& world_;
    bool keys_[4] = {};
    bool space_ = false, padA_ = false;
    bool throwAsked_ = false;
    float triggers_[2] = {0, 0};
    engine::Vec2 leftStick_{0, 0}, rightStick_{0, 0}, padDirection_{0, 0};
    bool pressing_ = false;  // the pointer is held by these controls
    bool wasRunning_ = false;
    bool releaseNext_ = false;
    engine::Vec2 at_{0, 0};
    bool controllersUp_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace app
