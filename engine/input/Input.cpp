/*
 * Turns queued and scripted pointer events into one pointer state per frame. Device events and
 * calls from code go through queue() into pending_, and nothing changes until pollInput() hands
 * them to apply(), which updates the position and flags and records the event in frame_. Script
 * events join at the same point, after the queued ones. The level flags follow the pointer by
 * themselves only while no router is set; otherwise the router has to call giveToLevel() and
 * endLevelTouch().
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

Input::Input(World& world) : world_(world) {}

// The began and ended flags last from one poll to the next. A press and release applied in the
// same poll leave both set with held_ false, so a quick tap is still seen.
void Input::pollInput() {
    began_ = ended_ = false;
    levelBegan_ = levelEnded_ = false;
    frame_.clear();
    while (!pending_.empty()) {
        apply(pending_.front());
        pending_.pop_front();
    }
    // The small margin absorbs rounding in the clock: an event at 0.5 still fires when the time
    // has come out as 0.4999999999.
    const double now = world_.clock.time + 1e-9;
    while (next_ < script_.events.size() && script_.events[next_].time <= now) apply(script_.events[next_++]);
}

void Input::apply(const PointerEvent& e) {
    switch (e.type) {
        case PointerEvent::Type::Down:
            position_ = e.position;
            // A second press without a release is only a move of the one pointer.
            if (held_) {
                // Recorded as a move, so readers of frameEvents() see one press for each release.
                frame_.push_back({PointerEvent::Type::Move, e.position, {}, e.time});
                return;
            }
            held_ = true;
            began_ = true;
            if (!routed_) giveToLevel();
            break;
        case PointerEvent::Type::Move:
            position_ = e.position;
            break;
        case PointerEvent::Type::Up:
            position_ = e.position;
            // A release with no press before it updates the position but is not recorded.
            if (!held_) return;
            held_ = false;
            ended_ = true;
            if (!routed_) endLevelTouch();
            break;
        case PointerEvent::Type::Click:
            break;
    }
    frame_.push_back(e);
}

void Input::giveToLevel() {
    if (levelHeld_) return;
    levelHeld_ = true;
    levelBegan_ = true;
}

// Without a level press this does nothing, so a release that follows an earlier call cannot end
// the same touch twice.
void Input::endLevelTouch() {
    if (!levelHeld_) return;
    levelHeld_ = false;
    levelEnded_ = true;
}

// Events are taken in order and stop at the first one still to come, so the script must be sorted
// by time: an early event behind a later one waits for it.
void Input::setScript(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
}

// NaN is tested first because std::clamp would pass it through; that axis then keeps the last
// applied position. Infinity is clamped to the limit.
void Input::queue(PointerEvent::Type type, Vec2 position, std::string target) {
    PointerEvent e;
    e.type = type;
    // Whatever a device reports, no position may carry infinity or NaN into the scene.
    for (int i = 0; i < 2; ++i)
        e.position[i] = std::isnan(position[i])
                            ? position_[i]
                            : std::clamp(position[i], -kMaxPointerCoordinate, kMaxPointerCoordinate);
    e.target = std::move(target);
    e.time = world_.clock.time;
    pending_.push_back(std::move(e));
}

void Input::press(Vec2 p) { queue(PointerEvent::Type::Down, p); }
void Input::move(Vec2 p) { queue(PointerEvent::Type::Move, p); }
void Input::release(Vec2 p) { queue(PointerEvent::Type::Up, p); }
void Input::click(const std::string& name) { queue(PointerEvent::Type::Click, position_, name); }

// Normalised input is scaled by the window size: (0.5, 0.25) in an 800 by 600 window becomes (400,
// 150). If the window is not found or has no size, the screen size stands in for it.
Vec2 Input::fromWindow(unsigned windowId, float x, float y, bool normalised) const {
    const Vec2 screen = world_.system<Screen>().size;
    Vec2 window = screen;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) window = {float(ww), float(wh)};
    }
    const Vec2 at = normalised ? Vec2{x * window.x, y * window.y} : Vec2{x, y};
    // The picture keeps its shape in the window; bars around it are outside the screen.
    return Letterbox::fit(window, screen).toScreen(at, screen);
}

void Input::handleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        // Touches also arrive as synthetic mouse events; the finger events are the real ones.
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                press(fromWindow(ev.button.windowID, float(ev.button.x), float(ev.button.y), false));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                release(fromWindow(ev.button.windowID, float(ev.button.x), float(ev.button.y), false));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                move(fromWindow(ev.motion.windowID, float(ev.motion.x), float(ev.motion.y), false));
            break;
        case SDL_FINGERDOWN:
            // The first finger down holds the pointer until it lifts. Others are ignored, and one
            // still down at that moment does not take over, since only a new finger-down event can
            // claim it.
            if (finger_ < 0) {
                finger_ = ev.tfinger.fingerId;
                press(fromWindow(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y, true));
            }
            break;
        case SDL_FINGERMOTION:
            if (ev.tfinger.fingerId == finger_) move(fromWindow(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y, true));
            break;
        case SDL_FINGERUP:
            if (ev.tfinger.fingerId == finger_) {
                finger_ = -1;
                release(fromWindow(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y, true));
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
