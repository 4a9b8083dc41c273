#pragma once
// The root of a screen-space UI: its object's tree is drawn over the 3D scene, in
// hierarchy order, and takes the pointer before the world does. Canvases draw by
// sortingOrder, then in the order they were enabled. A CanvasScaler on the same
// object sets the canvas units; without one a unit is a screen pixel.
#include "engine/core/Component.h"

namespace engine::ui {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    template <class F>
    void fields(F& f) {
        f("sortingOrder", sortingOrder);
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Canvas units to screen pixels, for the current screen.
    float scaleFactor() const;
    long long enableSerial() const { return enableSerial_; }

private:
    long long enableSerial_ = 0;
};

}  // namespace engine::ui
