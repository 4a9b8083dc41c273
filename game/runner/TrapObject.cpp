#include "game/runner/TrapObject.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/camera/CameraShake.h"
#include "game/core/LoseCause.h"
#include "game/runner/ITakeDamage.h"
#include "game/runner/Player.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(TrapObject) {}

void TrapObject::start() {
    // Traps out of step with each other read as a living course.
    if (auto* animator = object().getComponent<engine::Animator>()) animator->speed = world().random.range(0.5f, 0.8f);
}

void TrapObject::onTriggerEnter(engine::Collider& other) {
    ITakeDamage* victim = other.object().getComponent<ITakeDamage>();
    if (!victim) return;
    NoteLoss(LoseCause::Saw);
    if (audioSource) audioSource->play();
    // The player's own runner sliced: a jolt, smaller than a blast's.
    const Player* runner = other.object().getComponent<Player>();
    // The bite is heard over the victim's own cry.
    Moments::Play(world(), Moment::Saw, other.object().position() + engine::Vec3(0, 1, 0), runner && runner->joystick);
    victim->TakeDamage();
}
