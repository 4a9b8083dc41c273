#pragma once
// Scales a canvas with the screen: a layout made for `referenceResolution` keeps its
// proportions, matching the screen's width (0), height (1) or a blend in between.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;

    template <class F>
    void fields(F& f) {
        f("referenceResolution", referenceResolution);
        f("matchWidthOrHeight", matchWidthOrHeight);
    }

    // Canvas units to screen pixels:
    // exp(lerp(log(w / refW), log(h / refH), match)), match clamped to 0..1.
    static float scaleFor(Vec2 screen, Vec2 reference, float match);
    float scaleFor(Vec2 screen) const { return scaleFor(screen, referenceResolution, matchWidthOrHeight); }
};

}  // namespace engine::ui
