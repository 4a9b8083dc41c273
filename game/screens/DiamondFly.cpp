/*
 * Launches a reward diamond each time its object is enabled: it picks a random start, delay and
 * bend, then runs a tween through the bend to des. On arrival the callback gets the diamond's
 * value before the object is hidden, ready to be enabled again.
 */
#include "game/screens/DiamondFly.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"

REGISTER_COMPONENT(DiamondFly) {}

void DiamondFly::onEnable() {
    engine::World& w = world();
    // Scattered around the take-off point so the six do not stack.
    engine::Vec3 start{0, pointOriginY, 0};
    if (rTransform) rTransform->anchoredPosition = {0, 0};
    start.x += w.random.range(-amountPos, amountPos);
    start.y += float(w.random.range(-50, 49));
    object().setLocalPosition(start);
    timeStart = w.random.range(0.2f, timeStart);

    const engine::Vec3 l = object().localPosition();
    const int c = w.random.range(200, 299);
    const int d = w.random.range(-1, 1);
    // The side of the bend: with a midpoint x of 150 and c at 250, d of -1, 0 or 1 puts it at
    // -100, 150 or 400.
    const int f = w.random.range(-100, 99);
    // The bend goes left, right or nowhere.
    const engine::Vec3 bend{(des.x + l.x) / 2 + float(c * d), (des.y + l.y) / 2 + float(f), 0};

    // Ends a flight left from an earlier showing, so two tweens never move the object at once.
    w.tweens.kill(object());
    engine::Ref<DiamondFly> self(this);
    w.tweens
        .path(object(), {bend, des}, kFlightSeconds, engine::PathType::CatmullRom, engine::PathMode::SideScroller2D, 10,
              true)
        .delay(timeStart)
        .onComplete([self] {
            if (!self) return;
            if (self->OnCompleteJump) self->OnCompleteJump(self->diamond);
            // Checked again because the callback may have destroyed this component.
            if (self) self->object().setActive(false);
        });
}
