/*
 * Slows the world's clock on Start and, counting updates, brings it back to full speed before
 * destroying its own object.
 */
#include "game/moments/SlowMotion.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

REGISTER_COMPONENT(SlowMotion) {}

void SlowMotion::Start(engine::World& world) {
    engine::Object& o = world.createObject("SlowMotion");
    o.addComponent<SlowMotion>();
    world.clock.timeScale = kScale;
}

void SlowMotion::update() {
    --left_;
    // Eases back over the last third.
    const float k = std::min(1.0f, float(left_) / (kFrames / 3.0f));
    world().clock.timeScale = left_ <= 0 ? 1.0f : 1 - (1 - kScale) * k;
    if (left_ <= 0) destroy(object());
}

// Restores full speed also when the object is destroyed before its count ends.
void SlowMotion::onDestroy() { world().clock.timeScale = 1; }
