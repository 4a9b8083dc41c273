/*
 * Writes the remaining level time to a label each frame and starts or stops the ticking sound to
 * match it.
 */
#include "game/runner/TimeLabel.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/runner/GreenLightRedLight.h"

REGISTER_COMPONENT(TimeLabel) { t.runsAfter<GreenLightRedLight>("shows the time left once this frame has counted"); }

std::string TimeLabel::Format(float t) {
    const int minutes = int(t / 60);
    // Both parts are cut, not rounded: 59.9 shows "00:59", and 0.5 already shows "00:00".
    const int seconds = int(std::fmod(t, 60.0f));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void TimeLabel::update() {
    if (!GreenLightRedLight::Instance) return;
    const float t = GreenLightRedLight::Instance->timeLeft;
    if (label) label->setText(Format(t));
    // The flag lets play() be called once on entering the last stretch, not every frame; it is
    // cleared when time reaches zero.
    if (t > 0 && t <= kTickFrom && !isTictak) {
        isTictak = true;
        if (ticktak) ticktak->play();
    } else if (t <= 0) {
        isTictak = false;
        if (ticktak) ticktak->stop();
    }
    // Stopped, not cleared: after a revive it stays quiet until the time is up.
    if (!GreenLightRedLight::Running() && isTictak && ticktak) ticktak->stop();
}
