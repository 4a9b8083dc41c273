/*
 * Computes an element's rectangle from its anchors and keeps the result of the layout pass.
 * layoutIn() only calculates; setLayout() stores the rectangle and both matrices, so point
 * conversions and screen bounds answer for the last layout, not for fields changed since.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace engine::ui {

UiRect RectTransform::layoutIn(const UiRect& parent) const {
    const Vec2 ps = parent.size();
    const Vec2 a0 = parent.min + anchorMin * ps;
    const Vec2 a1 = parent.min + anchorMax * ps;
    const Vec2 size = (a1 - a0) + sizeDelta;
    const Vec2 local{object().localPosition().x, object().localPosition().y};
    // Parent 0 to 720 wide, anchors and pivot 0.5, sizeDelta 100, no offsets: the pivot point is
    // 360 and the rectangle spans 310 to 410.
    const Vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition + local;
    UiRect r;
    r.min = pivotPoint - pivot * size;
    r.max = r.min + size;
    return r;
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::setLayout(const UiRect& rect, const glm::mat3& toScreen, const glm::mat3& fromScreen) {
    rect_ = rect;
    toScreen_ = toScreen;
    fromScreen_ = fromScreen;
    screenScale_ = glm::length(Vec2(toScreen[0]));
    const Vec2 corners[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
    screenRect_.min = screenRect_.max = rectToScreen(corners[0]);
    // Rotation can make any corner the outermost, so all four are measured.
    for (const Vec2& c : corners) {
        const Vec2 s = rectToScreen(c);
        screenRect_.min = glm::min(screenRect_.min, s);
        screenRect_.max = glm::max(screenRect_.max, s);
    }
}

Vec2 RectTransform::screenToRect(Vec2 s) const {
    const glm::vec3 p = fromScreen_ * glm::vec3(s, 1);
    return {p.x, p.y};
}

Vec2 RectTransform::rectToScreen(Vec2 l) const {
    const glm::vec3 p = toScreen_ * glm::vec3(l, 1);
    return {p.x, p.y};
}

REGISTER_COMPONENT(RectTransform) {}

}  // namespace engine::ui
