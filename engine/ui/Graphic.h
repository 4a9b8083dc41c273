#pragma once
// The base of what a UI element shows (images, text). A raycast target catches
// presses on its rectangle: they go to the nearest control at or above it, or
// nowhere (a panel keeps presses from the things behind it).
#include "engine/core/Component.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

class Graphic : public Component {
public:
    Vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    virtual void draw(const UiDrawContext& ctx) = 0;
};

}  // namespace engine::ui
