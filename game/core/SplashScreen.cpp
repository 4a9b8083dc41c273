/*
 * Keeps the first instance in a static reference through which the loading bar can be raised.
 */
#include "game/core/SplashScreen.h"

#include "engine/core/ComponentRegistry.h"

engine::Ref<SplashScreen> SplashScreen::Instance;

REGISTER_COMPONENT(SplashScreen) {}

void SplashScreen::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

void SplashScreen::onDestroy() {
    // A duplicate on its way out must not clear the first one's reference.
    if (Instance.get() == this) Instance.reset();
}

void SplashScreen::AddProgress(float amount) {
    if (sliderLoading) sliderLoading->setValue(sliderLoading->value + amount);
}
