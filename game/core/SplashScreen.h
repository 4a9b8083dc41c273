#pragma once
// The splash scene's loading bar, advanced by the boot sequence.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Slider.h"

class SplashScreen : public engine::Component {
public:
    static engine::Ref<SplashScreen> Instance;

    engine::Ref<engine::ui::Slider> sliderLoading;

    template <class F>
    void fields(F& f) {
        f("sliderLoading", sliderLoading);
    }

    void awake() override;
    void onDestroy() override;

    // The bar takes its current value plus `amount`.
    void AddProgress(float amount);
};
