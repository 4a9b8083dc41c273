#pragma once
// A text label: UTF-8 text in its rectangle, at fontSize canvas units, with an
// optional outline and drop shadow so white text reads over any scene.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
public:
    std::string text;
    std::string font = "sans";  // "sans" or "bold"; CJK characters come from the CJK font
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    float outlineWidth = 0;  // canvas units; 0 for none
    Vec4 outlineColor{0.1f, 0.1f, 0.15f, 1};
    Vec2 shadowOffset{0, 0};  // canvas units, y up; zero for none
    Vec4 shadowColor{0, 0, 0, 0.5f};

    Text() { raycastTarget = false; }

    template <class F>
    void fields(F& f) {
        f("text", text);
        f("font", font);
        f("fontSize", fontSize);
        f("color", color);
        f("alignment", alignment);
        f("wrap", wrap);
        f("lineSpacing", lineSpacing);
        f("outlineWidth", outlineWidth);
        f("outlineColor", outlineColor);
        f("shadowOffset", shadowOffset);
        f("shadowColor", shadowColor);
        f("raycastTarget", raycastTarget);
    }

    void setText(std::string t) { text = std::move(t); }
    void draw(const UiDrawContext& ctx) override;

    // Lays the text out for a canvas scale; kept while nothing changes.
    const TextLayoutResult& layout(FontLibrary& fonts, float canvasScale, Vec2 boxUnits);

private:
    TextLayoutResult cache_;
    std::string cachedText_;
    TextStyle cachedStyle_;
    Vec2 cachedBox_{-1, -1};
};

}  // namespace engine::ui
