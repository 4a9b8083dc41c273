/*
 * Turns SDL key and controller events into the one pointer and the on-screen stick. handleEvent()
 * mostly records what is held, but focus moves, button presses and the back key act at once.
 * update() then runs before each frame and plays the held state: with a Joystick in the world it
 * steers and holds to run, without one it aims and throws. pressing_ tells whether these controls
 * own the pointer, at_ where they hold it, and pressLevel() and releaseLevel() change that
 * ownership in pairs.
 */
#include "app/DesktopControls.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "app/WindowKeys.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"

using engine::Vec2;

namespace app {

namespace {

Vec2 clampAxes(Vec2 v) { return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)}; }

// Drops the whole stick vector by its length, not each axis, so (0.9, 0.1) keeps its small y while
// (0.1, 0.1), about 0.14 long, becomes zero.
Vec2 beyondDeadZone(Vec2 v) { return glm::length(v) < DesktopControls::kDeadZone ? Vec2{0, 0} : v; }

// The index of a direction key in DesktopControls' Left, Right, Up, Down.
std::optional<int> directionKey(SDL_Keycode key) {
    // The results are cast to Dir and index keys_, so they must keep that enum's order. An arrow
    // and its letter share one slot.
    switch (key) {
        case SDLK_LEFT:
        case SDLK_a: return 0;
        case SDLK_RIGHT:
        case SDLK_d: return 1;
        case SDLK_UP:
        case SDLK_w: return 2;
        case SDLK_DOWN:
        case SDLK_s: return 3;
        default: return std::nullopt;
    }
}

// The raw range is -32768 to 32767, so the lowest value would come out just under -1 without the
// clamp.
float axisValue(Sint16 raw) { return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

DesktopControls::DesktopControls(engine::World& world) : world_(world) {}

// The pads are closed while SDL's controller subsystem is still up, and the subsystem is quit only
// if openControllers() managed to start it.
DesktopControls::~DesktopControls() {
    closeControllers();
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopControls::openControllers() {
    if (controllersUp_) return;
    // Controllers plugged in already arrive as added devices once it is up.
    controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void DesktopControls::closeControllers() {
    for (SDL_GameController* pad : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
}

void DesktopControls::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key keeps sending key-down events. Dropping the repeats makes one press move
            // the focus one step and ask for one throw.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (const std::optional<int> dir = directionKey(e.key.keysym.sym)) {
                // A key that moved the focus steers nothing; letting go always does.
                if (!(down && moveFocus(Dir(*dir)))) keys_[*dir] = down;
                break;
            }
            switch (e.key.keysym.sym) {
                case SDLK_TAB:
                    if (down) world_.system<engine::ui::UiSystem>().moveFocus(e.key.keysym.mod & KMOD_SHIFT ? -1 : 1);
                    break;
                case SDLK_SPACE:
                    space_ = down;
                    // Stays set after the key comes up, so a tap that starts and ends between two
                    // frames still throws; update() clears it.
                    throwAsked_ = throwAsked_ || down;
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    // Alt+Enter is the fullscreen switch.
                    if (down && !(e.key.keysym.mod & KMOD_ALT)) pressMainButton();
                    break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (controllersUp_)
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            std::erase_if(controllers_, [&](SDL_GameController* pad) {
                // A removal event carries the joystick's instance id, while the added event above
                // carries a device index, so the pad is found by comparing instance ids.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
                SDL_GameControllerClose(pad);
                return true;
            });
            // A controller pulled out mid-run lets go of everything it held.
            leftStick_ = rightStick_ = padDirection_ = {0, 0};
            triggers_[0] = triggers_[1] = 0;
            padA_ = false;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Sticks report y downward; the screen's y is upward.
            const float v = axisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = -v; break;
                case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: triggers_[0] = v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: triggers_[1] = v; break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    // A press taken by the focused control goes no further, so it neither runs nor
                    // throws. With nothing pressed it falls through and counts as a game press.
                    if (down && navigating() && world_.system<engine::ui::UiSystem>().pressFocused()) break;
                    padA_ = down;
                    throwAsked_ = throwAsked_ || down;
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    if (down) pressBack(world_);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    if (down) pressMainButton();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    if (!(down && moveFocus(Left))) padDirection_.x = down ? -1.0f : 0.0f;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    if (!(down && moveFocus(Right))) padDirection_.x = down ? 1.0f : 0.0f;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    if (!(down && moveFocus(Up))) padDirection_.y = down ? 1.0f : 0.0f;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    if (!(down && moveFocus(Down))) padDirection_.y = down ? -1.0f : 0.0f;
                    break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

Vec2 DesktopControls::keyDirection() const {
    // Opposite keys cancel: Left and Right together give 1 - 1 = 0. Up is positive y, as on the
    // screen.
    return {float(keys_[Right]) - float(keys_[Left]), float(keys_[Up]) - float(keys_[Down])};
}

bool DesktopControls::runHeld() const {
    // A trigger counts only past half its travel, so a light touch does not start a run. Up also
    // steers, through keyDirection().
    return space_ || keys_[Up] || padA_ || std::max(triggers_[0], triggers_[1]) > 0.5f;
}

bool DesktopControls::navigating() const {
    if (world_.system<engine::ui::UiSystem>().modalOpen()) return true;
    const GameManager* game = GameManager::Instance.get();
    // With no GameManager there is no level in play, so the arrows move the focus.
    return !game || game->gameState != GameState::Running;
}

// True means the press was used up, even if the focus had nowhere to go; the caller then does not
// record the direction as held. False means the press belongs to the game.
bool DesktopControls::moveFocus(Dir dir) {
    if (!navigating()) return false;
    auto& ui = world_.system<engine::ui::UiSystem>();
    // The first move starts from the screen's main button, where Return would go.
    if (!ui.focused())
        for (const char* name : kMainButtons)
            if (ui.focusNamed(name)) return true;
    // Indexed by Dir, so the order must stay Left, Right, Up, Down.
    static constexpr Vec2 kWays[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    ui.moveFocusToward(kWays[dir]);
    return true;
}

void DesktopControls::pressMainButton() {
    auto& ui = world_.system<engine::ui::UiSystem>();
    // The focused control wins; the named buttons are tried in their listed order only when it
    // takes no press.
    if (ui.pressFocused()) return;
    for (const char* name : kMainButtons)
        if (ui.clickNamed(name)) return;
}

// True only when this call put the pointer down. A pointer already held gives false, which
// update() relies on so as not to schedule a second release.
bool DesktopControls::pressLevel() {
    auto& input = world_.system<engine::Input>();
    // The mouse holds the pointer: it keeps it.
    if (pressing_ || input.touchHeld()) return false;
    // Where a finger would hold the level: the middle of the screen unless a control
    // sits there.
    auto& ui = world_.system<engine::ui::UiSystem>();
    const Vec2 screen = world_.system<engine::Screen>().size;
    // On a 720 by 1280 screen this tries (360, 640), then (360, 448), then (360, 832), and takes
    // the first point that reaches the level. If controls cover all three, nothing is pressed.
    for (const float y : {0.5f, 0.35f, 0.65f}) {
        const Vec2 p{screen.x * 0.5f, screen.y * y};
        if (!ui.route(p).level) continue;
        at_ = p;
        input.press(p);
        pressing_ = true;
        return true;
    }
    return false;
}

void DesktopControls::releaseLevel() {
    if (!pressing_) return;
    // Lets go at the last aimed point, so the release matches where the drag ended. Without a
    // press of our own it does nothing, which leaves the mouse's hold alone.
    world_.system<engine::Input>().release(at_);
    pressing_ = false;
}

void DesktopControls::update(double dt) {
    if (auto* stick = world_.findComponent<engine::ui::Joystick>()) {
        // Keys, d-pad and stick add up and are then limited per axis: a right key with the d-pad
        // right gives 2, held as 1. The stick is set every frame, also to zero, so letting go
        // centres it.
        stick->hold(clampAxes(keyDirection() + padDirection_ + beyondDeadZone(leftStick_)));
        const bool held = runHeld();
        // Only changes of the run state press or release. wasRunning_ follows the keys, not the
        // pointer, so a press that found no free spot is tried again only after letting go.
        if (held && !wasRunning_) pressLevel();
        if (!held && wasRunning_) releaseLevel();
        wasRunning_ = held;
        // Space and A mean run here, so the throw they also asked for is dropped rather than left
        // for a later level without a stick.
        throwAsked_ = false;
        return;
    }
    wasRunning_ = false;
    // Ends the press that an unaimed throw made in the previous update, before this frame's aiming
    // can drag it.
    if (releaseNext_) {
        releaseNext_ = false;
        releaseLevel();
    }
    const Vec2 aim = clampAxes(keyDirection() + padDirection_ + beyondDeadZone(rightStick_));
    if (aim != Vec2{0, 0}) {
        pressLevel();
        if (pressing_) {
            // Full tilt on one axis at a step of 1/60 s moves the pointer 600 / 60 = 10 pixels.
            // Scaling by dt keeps the aiming speed the same at any frame rate.
            at_ += aim * kAimRate * float(dt);
            world_.system<engine::Input>().move(at_);
        }
    }
    if (throwAsked_) {
        throwAsked_ = false;
        // A throw with no aiming first goes straight ahead: press now, let go next frame.
        if (pressing_)
            releaseLevel();
        else
            releaseNext_ = pressLevel();
    }
}

}  // namespace app
