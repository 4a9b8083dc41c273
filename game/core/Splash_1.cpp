#include "game/core/Splash_1.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(Splash_1) {}

void Splash_1::start() {
    world().tweens.value(&object(), 0.0f, 0.3f, 2.0f, [this](float v) {
        if (slider) slider->setValue(v);
    });
    startSequence(LoadSplash());
}

engine::Sequence Splash_1::LoadSplash() {
    co_await engine::nextFrame();
    auto load = world().loadSceneAsync("Splash");
    while (!load->isDone) co_await engine::nextFrame();
}
