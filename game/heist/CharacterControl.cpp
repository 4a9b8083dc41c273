/*
 * Stuns a character on a qualifying hit and reports the first such hit to LevelManager.
 */
#include "game/heist/CharacterControl.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameSettings.h"
#include "game/heist/LevelManager.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(CharacterControl) {}

void CharacterControl::onCollisionEnter(engine::Collision& collision) {
    const engine::Object* other = collision.object;
    if (!other || other->tag == kWallTag || other->name == kCatchPointName) return;
    // Set before ChangeState below, which picks its trigger from currentState.
    if (animState) animState->currentState = AnimState::State::Stun;
    if (stunEffect) stunEffect->setActive(true);
    Moments::Play(world(), Moment::Stun, object().position());
    GameSettings::Of(world()).Vibrate(GameSettings::Feel::Stun);
    if (animState) animState->ChangeState();
    if (isCounted) return;
    // Set even when there is no LevelManager, so a later hit replays the stun but is not reported.
    isCounted = true;
    if (LevelManager::Instance) LevelManager::Instance->MissionDone(*this);
}
