/*
 * Plays a slap in timed steps: Slap turns the hand half round, fires its animation when the turn
 * ends and schedules TargetStun. The stun lands about 1.1 s after the call, 0.3 s of turning plus
 * 0.8 s of waiting.
 */
#include "game/heist/HandSlap.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"
#include "game/core/GameSettings.h"
#include "game/heist/CharacterControl.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(HandSlap) {
    t.method("Slap", &HandSlap::Slap);
    t.method("TargetStun", &HandSlap::TargetStun);
}

void HandSlap::Slap() {
    const engine::Vec3 e = object().localEuler();
    // The hand may be destroyed during the turn, so the callback checks a Ref instead of using
    // this.
    engine::Ref<HandSlap> self(this);
    world()
        .tweens.localRotate(object(), engine::euler({0, e.y + 180, 0}), kTurnTime)
        .onComplete([self] {
            if (!self) return;
            if (self->mAnimator) self->mAnimator->setTrigger("Slap");
            self->invoke(&HandSlap::TargetStun, kStunDelay);
        });
}

void HandSlap::TargetStun() {
    if (target) {
        if (auto* animator = target->getComponent<engine::Animator>()) animator->setTrigger("Stun");
        // Only the effect is switched on; isCounted is left alone, so a later collision can still
        // count this character.
        if (auto* character = target->getComponent<CharacterControl>())
            if (character->stunEffect) character->stunEffect->setActive(true);
    }
    if (slapSound) slapSound->play();
    Moments::Play(world(), Moment::Stun, target ? target->position() : object().position(), true, !slapSound);
    GameSettings::Of(world()).Vibrate(GameSettings::Feel::Stun);
}
