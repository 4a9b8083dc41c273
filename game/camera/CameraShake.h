#pragma once
// A short jolt of the view (a mine's blast, a saw, the hand landing at a wall): the main
// camera's picture shakes and settles while the camera itself stays where its modes,
// flights and follow rules put it. The shake is a fixed wobble, not a random one, so
// it draws nothing from the game's dice.
#include "engine/core/Component.h"

namespace engine {
class World;
}

class CameraShake : public engine::Component {
public:
    // Shakes the main camera by up to `amplitude` world units, fading over `duration`
    // seconds; a stronger shake already running is kept. Nothing shakes for a player
    // who asked for reduced motion.
    static void Start(engine::World& world, float amplitude, float duration);

    void update() override;
    float amplitude() const { return amplitude_; }
    float left() const { return left_; }

private:
    float amplitude_ = 0;
    float duration_ = 0;
    float left_ = 0;
    float clock_ = 0;
};
