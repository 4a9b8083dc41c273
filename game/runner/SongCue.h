#pragma once
// The doll's song, seen: a bar that fills while the doll sings, with the stretch where
// red comes marked at its end. When the fill reaches that mark (the moment the red lamp
// lights) the bar turns to its stop look, a full red bar behind the open hand, and keeps
// it through the red phase. A player who plays muted or cannot hear sees what the song
// tells the others, no later than the lamp does.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "game/runner/GreenLightRedLight.h"

class SongCue : public engine::Component {
public:
    // The part of a green phase after which the red lamp lights (the blink's end).
    static constexpr float kRedComesAt = 5.0f / GreenLightRedLight::kSongLength;

    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::Object> singing;  // shown while the doll sings (a note)
    engine::Ref<engine::Object> stop;     // shown from the mark on (an open hand)
    // The lamps' lit colours too: apart in lightness as well as hue, so that they stay
    // apart for every colour blindness and in grey.
    static inline const engine::Vec4 kGo{0.15f, 0.95f, 0.6f, 1};
    static inline const engine::Vec4 kStop{0.85f, 0.1f, 0.1f, 1};
    engine::Vec4 goColor = kGo;
    engine::Vec4 stopColor = kStop;

    template <class F>
    void fields(F& f) {
        f("fill", fill);
        f("singing", singing);
        f("stop", stop);
        f("goColor", goColor);
        f("stopColor", stopColor);
    }

    void lateUpdate() override;

    // How much of the song has been sung, 0 to 1, and whether the bar shows stop.
    float Progress() const { return progress_; }
    bool ShowsStop() const { return stopShown_; }

private:
    void Show(float progress, bool stopLook);

    float progress_ = 0;
    bool stopShown_ = false;
};
