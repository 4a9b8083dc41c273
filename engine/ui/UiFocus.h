#pragma once
// The keyboard's (and a game controller's) place among the controls a finger could
// press now: Tab steps through them in order, the arrows go to the nearest one that
// way, and the focused one is drawn with a ring. A press of the pointer hides the ring;
// the next key brings it back where it was. Which controls count is the UiSystem's
// business (those of the topmost panel when one is open); this only chooses among them.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiNode.h"

namespace engine::ui {

class PointerTarget;

class UiFocus {
public:
    // A control that may take the focus, and where it is on the screen (pixels).
    struct Candidate {
        PointerTarget* target = nullptr;
        Vec2 centre{0, 0};
    };

    // The focused control, shown, when it is among `candidates`; else none.
    PointerTarget* current(const std::vector<Candidate>& candidates) const;
    // Keeps a shown focus with the controls as they change: a panel that opens over it
    // takes it to the panel's first control, and when the panel goes it returns to the
    // control it came from. Gone any other way (the scene changed), the ring goes too,
    // so the next key starts afresh.
    void follow(const std::vector<Candidate>& candidates, bool panelOpen);
    // Steps by `step` in the candidates' order, wrapping around; from none, the first
    // (or the last when stepping back).
    PointerTarget* step(const std::vector<Candidate>& candidates, int step);
    // The nearest candidate in `direction` (screen pixels, y up), favouring the ones
    // straight that way; stays where it is when there is none. From none, the first.
    PointerTarget* toward(const std::vector<Candidate>& candidates, Vec2 direction);
    // Focuses `target` (one of the candidates) and shows the ring.
    void set(PointerTarget* target);
    void hide() { shown_ = false; }
    bool shown() const { return shown_; }

    // The ring around a control laid out as `node`: a light band inside a dark one, so
    // it reads on light and dark panels alike.
    static void drawRing(const UiNode& node, UiDrawList& out);

private:
    const Candidate* find(const std::vector<Candidate>& candidates) const;

    Ref<PointerTarget> focused_;
    Ref<PointerTarget> beforePanel_;  // where the focus was when a panel took it
    bool shown_ = false;
};

}  // namespace engine::ui
