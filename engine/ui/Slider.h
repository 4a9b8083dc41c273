#pragma once
// A bar showing a value from 0 to 1 (loading and progress bars): `fillRect` spans
// that part of the bar from the left. Not dragged by the player.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Slider : public PointerTarget {
public:
    float value = 0;
    Ref<RectTransform> fillRect;

    Slider() { interactable = false; }

    template <class F>
    void fields(F& f) {
        f("value", value);
        f("fillRect", fillRect);
    }

    void setValue(float v);
    // Puts the fill's anchors where the value says (the layout calls it).
    void applyFill();
};

}  // namespace engine::ui
