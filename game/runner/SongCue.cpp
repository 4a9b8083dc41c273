#include "game/runner/SongCue.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/runner/GreenLightRedLight.h"

REGISTER_COMPONENT(SongCue) {}

void SongCue::lateUpdate() {
    const GreenLightRedLight* lights = GreenLightRedLight::Instance.get();
    if (!lights) return;
    const GameState state = GreenLightRedLight::PlayState();
    if (state == GameState::Start) {
        Show(0, false);
        return;
    }
    if (state != GameState::Running) return;  // the end of the level keeps the last look
    if (!lights->isGreenLight) {
        Show(1, true);
        return;
    }
    const double elapsed = world().clock.time - double(lights->timeStart);
    const float p = lights->currentTime > 0 ? float(std::clamp(elapsed / double(lights->currentTime), 0.0, 1.0)) : 1;
    // The start time is kept as a float: a millisecond's grace keeps the bar from
    // turning a frame after the lamp.
    Show(p, elapsed + 1e-3 >= double(lights->currentTime) * double(kRedComesAt));
}

void SongCue::Show(float progress, bool stopLook) {
    progress_ = progress;
    stopShown_ = stopLook;
    if (fill) {
        fill->fillAmount = stopLook ? 1 : progress;
        fill->color = stopLook ? stopColor : goColor;
    }
    if (singing && singing->activeSelf() == stopLook) singing->setActive(!stopLook);
    if (stop && stop->activeSelf() != stopLook) stop->setActive(stopLook);
}
