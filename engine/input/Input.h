#pragma once
// The primary pointer (mouse or first finger) as game code reads it: position in
// screen pixels (x right, y up) and whether the touch began, is held or ended in this
// frame. Fed live from SDL events, from a scripted file, or by code (the demo bot),
// all through one queue that is applied when the frame polls input.
//
//   auto& input = world.system<engine::Input>();
//   if (input.touchBegan()) origin = input.pointerPosition();
//
// The app passes every SDL event to handleEvent() and a --input file to setScript().
//
// The level reads its own share of the pointer (levelTouch*): a press belongs to the
// level unless a router takes it. The UI routes every press (engine/ui/UiSystem.h), so
// a press on a control or while a panel is open never reaches the level.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerEvent.h"

union SDL_Event;

namespace engine {

class World;

class Input : public System {
public:
    explicit Input(World& world);
    void pollInput() override;

    // ---- reading ----
    Vec2 pointerPosition() const { return position_; }
    bool touchBegan() const { return began_; }
    bool touchHeld() const { return held_; }
    bool touchEnded() const { return ended_; }
    // The level's share: a press the router gave to the level, and its release.
    bool levelTouchBegan() const { return levelBegan_; }
    bool levelTouchHeld() const { return levelHeld_; }
    bool levelTouchEnded() const { return levelEnded_; }
    // Everything applied in this frame, in order (the UI dispatches these).
    const std::vector<PointerEvent>& frameEvents() const { return frame_; }

    // ---- feeding ----
    // Live: mouse (left button) and touch; other events are ignored.
    void handleEvent(const SDL_Event& event);
    // Scripted: events fire at the first frame whose game time is at least their t.
    void setScript(InputScript script);
    bool scriptFinished() const { return next_ >= script_.events.size(); }
    // Code: applied at the next poll, the same way as live events.
    void press(Vec2 position);
    void move(Vec2 position);
    void release(Vec2 position);
    void release() { release(position_); }
    void click(const std::string& controlName);

    // ---- routing ----
    // While routed, presses reach the level only through giveToLevel(); unrouted, each
    // press is the level's.
    void setRouted(bool routed) { routed_ = routed; }
    void giveToLevel();
    // The level's press ends (its release, or a panel took the screen).
    void endLevelTouch();

private:
    void queue(PointerEvent::Type type, Vec2 position, std::string target = {});
    void apply(const PointerEvent& e);
    Vec2 fromWindow(unsigned windowId, float x, float y, bool normalised) const;

    World& world_;
    std::deque<PointerEvent> pending_;
    std::vector<PointerEvent> frame_;
    InputScript script_;
    size_t next_ = 0;
    Vec2 position_{0, 0};
    bool began_ = false, held_ = false, ended_ = false;
    bool routed_ = false;
    bool levelBegan_ = false, levelHeld_ = false, levelEnded_ = false;
    long long finger_ = -1;  // SDL finger that is the primary touch, -1 for none
};

}  // namespace engine
