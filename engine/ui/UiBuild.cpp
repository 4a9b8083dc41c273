/*
 * Builds rectangles, labels and canvas scaling from code, by adding components and filling in
 * their fields.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

RectTransform& addRect(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rt = o.addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return *rt;
}

Text& addLabel(World& world, Object& parent, const char* name, const std::string& text, float size, const char* font) {
    Object& o = world.createObject(name, &parent);
    // Anchors on the parent's corners with no extra size make the label follow the parent's
    // rectangle.
    addRect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = o.addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->font = font;
    t->color = {1, 1, 1, 1};
    return *t;
}

void fitCanvas(World& world, Object& canvas) {
    auto* scaler = canvas.addComponent<CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    const Vec2 screen = world.system<Screen>().size;
    // Compares the aspect ratios without dividing. A 1080x2400 screen gives 1,382,400 < 1,728,000,
    // so 0; 1536x2048 gives 1,966,080 against 1,474,560, so 1. The choice is made once, from the
    // size at this call.
    scaler->matchWidthOrHeight = screen.x * 1280 < screen.y * 720 ? 0.0f : 1.0f;
}

}  // namespace engine::ui
