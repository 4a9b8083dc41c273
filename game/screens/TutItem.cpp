/*
 * Counts down idle time in update and starts the blink sequence when it runs out. timeBlink links
 * the two: at 0 the countdown is parked, and the sequence sets it back to 5 when it ends.
 */
#include "game/screens/TutItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

REGISTER_COMPONENT(TutItem) {}

void TutItem::start() {
    if (!meshRender) meshRender = object().getComponent<engine::MeshRenderer>();
    if (!meshRender) return;
    // A copy of its own, so the blink leaves every other object with that material alone.
    mat = meshRender->sharedMaterial() ? meshRender->sharedMaterial()->copy() : std::make_shared<engine::Material>();
    meshRender->setSharedMaterial(mat);
    restColor_ = mat->color();
}

void TutItem::update() {
    // A touch restarts the countdown but does not stop a blink already running.
    if (world().system<engine::Input>().touchHeld()) {
        timeBlink = 5;
        return;
    }
    if (timeBlink <= 0) return;
    timeBlink -= deltaTime();
    if (timeBlink <= 0) {
        timeBlink = 0;
        startSequence(Blink());
    }
}

engine::Sequence TutItem::Blink() {
    for (int i = 0; i < 3; ++i) {
        if (mat) mat->setColor(colorBlink);
        co_await engine::wait(0.2);
        if (mat) mat->setColor(restColor_);
        co_await engine::wait(0.2);
    }
    // Three blinks of 0.2 + 0.2 take 1.2 s; with these 5 s that makes the 6.2 s period.
    timeBlink = 5;
}
