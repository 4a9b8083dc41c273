#pragma once
// Keeps a canvas readable on screens more elongated than its reference aspect ratio:
// such screens match the reference along their short side.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/CanvasScaler.h"

class ScaleCanvas : public engine::Component {
public:
    engine::Vec2 baseAspectRatio{16, 9};
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;

    template <class F>
    void fields(F& f) {
        f("baseAspectRatio", baseAspectRatio);
        f("canvasScaler", canvasScaler);
    }

    void awake() override;
    // The rule for a screen of w x h pixels; leaves the scaler alone when it does not apply.
    void Apply(float width, float height);
};
