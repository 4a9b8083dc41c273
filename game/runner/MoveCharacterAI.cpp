/*
 * Draws one speed per rival at start; the run itself is inherited.
 */
#include "game/runner/MoveCharacterAI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

REGISTER_COMPONENT(MoveCharacterAI) {
    t.method("StartMove", &MoveCharacterAI::StartMove);
    t.method("Move", &MoveCharacterAI::Move);
    t.method("StopMove", &MoveCharacterAI::StopMove);
}

// With the default 200 to 300, Move yields a velocity of 4 to 6 in a 0.02 s step.
void MoveCharacterAI::start() { speed = world().random.range(minSpeed, maxSpeed); }
