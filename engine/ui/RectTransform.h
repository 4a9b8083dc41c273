#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle (the canvas for
// the top elements), in canvas units:
//   anchor corners = parent min + anchorMin/anchorMax x parent size;
//   size = (anchor max corner - anchor min corner) + sizeDelta;
//   pivot point = lerp(anchor corners, pivot) + anchoredPosition (+ the object's local
//   position, so position tweens move UI too); the rectangle puts `pivot` there.
// The object's local scale (x, y) and rotation about z apply about the pivot, to the
// element and everything below it.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    template <class F>
    void fields(F& f) {
        f("anchorMin", anchorMin);
        f("anchorMax", anchorMax);
        f("pivot", pivot);
        f("anchoredPosition", anchoredPosition);
        f("sizeDelta", sizeDelta);
    }

    // The layout rule: this element's rectangle inside `parent`, before scale and rotation.
    UiRect layoutIn(const UiRect& parent) const;
    // Stretches over the whole parent.
    void stretch();

    // ---- from the last layout (UiSystem) ----
    // Rectangle in canvas units, before scale and rotation.
    const UiRect& rect() const { return rect_; }
    // Screen-pixel bounds of the (possibly scaled and rotated) element.
    const UiRect& screenRect() const { return screenRect_; }
    // Screen point to canvas units of this element's rectangle (inverse of its transform).
    Vec2 screenToRect(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const { return rect_.contains(screenToRect(screen)); }
    // Canvas units to screen pixels.
    Vec2 rectToScreen(Vec2 local) const;
    float screenScale() const { return screenScale_; }

    // Set by the layout pass.
    void setLayout(const UiRect& rect, const glm::mat3& toScreen) { setLayout(rect, toScreen, glm::inverse(toScreen)); }
    // The same with the inverse of toScreen already known.
    void setLayout(const UiRect& rect, const glm::mat3& toScreen, const glm::mat3& fromScreen);

private:
    UiRect rect_;
    UiRect screenRect_;
    glm::mat3 toScreen_{1.0f};
    glm::mat3 fromScreen_{1.0f};
    float screenScale_ = 1;
};

}  // namespace engine::ui
