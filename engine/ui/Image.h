#pragma once
// A flat colour or a sprite, tinted by `color`, optionally with rounded corners
// (canvas units). fillAmount below 1 shows only the left part (bars that fill).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    Sprite sprite;
    float cornerRadius = 0;
    bool preserveAspect = false;
    float fillAmount = 1;

    template <class F>
    void fields(F& f) {
        f("color", color);
        f("sprite", sprite);
        f("cornerRadius", cornerRadius);
        f("preserveAspect", preserveAspect);
        f("fillAmount", fillAmount);
        f("raycastTarget", raycastTarget);
    }

    void draw(const UiDrawContext& ctx) override;
};

}  // namespace engine::ui
