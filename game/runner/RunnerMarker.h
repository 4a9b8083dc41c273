#pragma once
// Marks the player's own runner among look-alike rivals: a ring on the ground and an
// arrow bobbing over its head, in a colour no skin uses. Both follow the runner and
// go with it when it dies. While the level's play button shows, it is kept off the
// runner on screen (below its ring when there is room, else over its arrow), so the
// prompt never covers the player's own runner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Joystick;
}

class RunnerMarker : public engine::Component {
public:
    // Dark indigo: far from the sand and from every skin in lightness, so it stands out
    // in every colour vision and in grey, where a bright yellow sank into the sand.
    engine::Vec4 color{0.25f, 0.12f, 0.7f, 1};
    float arrowHeight = 2.35f;

    template <class F>
    void fields(F& f) {
        f("color", color);
        f("arrowHeight", arrowHeight);
    }

    void start() override;
    void update() override;
    void lateUpdate() override;

    // Screen pixels kept free under the ring, and above the screen's bottom (the banner).
    static constexpr float kPromptGap = 12;
    static constexpr float kPromptFloor = 110;
    static constexpr float kArrowTop = 0.45f;  // above arrowHeight, the bob included

    static constexpr int kRingBars = 20;
    static constexpr float kRingRadius = 0.62f;

    engine::Object* ring() const { return ring_.get(); }
    engine::Object* arrow() const { return arrow_.get(); }

private:
    engine::Ref<engine::Object> ring_;
    engine::Ref<engine::Object> arrow_;
    float clock_ = 0;
    // What this did to the play button: its first anchored height and how far it was
    // moved (screen pixels, up is positive).
    bool promptKnown_ = false;
    float promptHome_ = 0;
    float promptShift_ = 0;
    // The level's joysticks, shown or hidden, looked up once: a search of the whole
    // scene every frame costs more than the rest of the runner.
    bool sticksKnown_ = false;
    std::vector<engine::Ref<engine::ui::Joystick>> sticks_;
};
