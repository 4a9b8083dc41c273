#pragma once
// Plays a moment of MomentTable: its sound (unless the event's own object sounds it),
// its jolt (when `jolt` and the player's comfort settings allow one) and the picture
// it makes at `at`. Every moment played is
// noted in the world's MomentLog, for the tests and the captions.
#include "engine/core/Math.h"
#include "game/moments/Moment.h"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace Moments {
// Returns the picture it made (none for a picture the event's own object shows, or a
// flash the comfort settings leave out).
engine::Object* Play(engine::World& world, Moment m, const engine::Vec3& at, bool jolt = true, bool sound = true);
// A runner hit (by a bullet, or as the moment of a mine or saw): a burst where he was.
engine::Object* Burst(engine::World& world, const engine::Vec3& at);
// A gun's muzzle flashing as its turret has come round (unless the flash limit says no).
engine::Object* MuzzleFlash(engine::World& world, const engine::Vec3& at);
// A cracked wall breaking: dust where it gave way.
engine::Object* WallDust(engine::World& world, const engine::Vec3& at);
// The player's own runner hit: a red flash round the screen (a blast or a bite also
// jolts the view, as their moments do).
void OwnHit(engine::World& world);
}  // namespace Moments
