#include "game/runner/Doll.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"
#include "game/moments/DollGaze.h"

REGISTER_COMPONENT(Doll) { t.method("RotateHead", &Doll::RotateHead); }

void Doll::RotateHead() {
    if (head) {
        const float y = head->localEuler().y;
        world().tweens.localRotate(*head, engine::euler(0, y - 180, 0), kTurnDuration);
    }
    isCloseEyes = !isCloseEyes;
    // Seen turning: the face rides on the head's "Turn", which sways through the turn.
    if (head)
        if (engine::Object* turn = head->find("Turn")) DollGaze::Start(*turn, kTurnDuration, !isCloseEyes);
}
