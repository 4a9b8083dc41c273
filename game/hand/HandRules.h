#pragma once
// The rules both hand controllers follow: when the hand listens, how a press and a
// release open and close the aim, how a delivered item is counted, and the outcome
// check after a throw that caught nothing.
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class LineRenderer;
class Object;
class World;
}  // namespace engine

class Anchor;
class MissionItem;

namespace hand {

// Timings both hands throw with.
inline constexpr float kThrowDelay = 0.2f;  // from the release to the throw going out
inline constexpr float kReachTime = 0.5f;
inline constexpr float kBackTime = 0.5f;
// A rope grows and shrinks along its local z axis.
inline constexpr int kRopeAxis = 2;

// Play is Running and the thief has not been caught.
bool acceptsInput();

// A press starts aiming unless a throw is out or the hand is not listening; false then.
bool press(bool isThrowing, bool& isPressed, engine::Object* crossHair);
// A release ends the aim it belongs to (crosshair hidden, line collapsed); false when
// there is none or the hand is not listening.
bool release(bool isThrowing, bool& isPressed, engine::Object* crossHair, engine::LineRenderer* line);
// A press taken away (a panel opened over the level) ends the aim without a throw,
// whatever the gate says; false when there was no aim.
bool cancel(bool& isPressed, engine::Object* crossHair, engine::LineRenderer* line);
void collapseAim(engine::Object* crossHair, engine::LineRenderer* line);

// Once the level is decided a late check would win or lose it a second time.
void checkWinLose();

// A take is heard (the scene's own sound when it sets one, else the board's) and bursts
// at the item.
void answerTake(engine::World& world, engine::AudioSource* ownSound, const engine::Ref<MissionItem>& target);

void clearTargets(engine::Ref<MissionItem>& target, Anchor* catchPoint);
// The end of a retrieval: the item is counted and goes, and both targets clear.
void deliver(engine::Ref<MissionItem>& target, Anchor* catchPoint);

}  // namespace hand
