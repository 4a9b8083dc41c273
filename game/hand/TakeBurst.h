#pragma once
// A bright burst where the hand catches an item, so a take is seen as well as heard;
// a flash, so left out under reduced motion or past the flash limit.
#include "engine/core/Math.h"

namespace engine {
class World;
}

void TakeBurst(engine::World& world, const engine::Vec3& at);
