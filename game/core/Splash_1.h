#pragma once
// The loader of the first scene: fills its bar to 0.3 while the splash scene loads in
// the background.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Slider.h"

class Splash_1 : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;

    template <class F>
    void fields(F& f) {
        f("slider", slider);
    }

    void start() override;

private:
    engine::Sequence LoadSplash();
};
