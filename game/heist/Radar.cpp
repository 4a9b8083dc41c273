#include "game/heist/Radar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"
#include "game/heist/LevelManager.h"
#include "game/level/Captions.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"
#include "game/moments/AlarmSweep.h"

REGISTER_COMPONENT(Radar) {}

void Radar::onTriggerEnter(engine::Collider& other) {
    // A rope that sweeps through the beam and ends inside it enters twice; one catch
    // loses the level once.
    if (LevelManager::Instance && LevelManager::Instance->isCatched) return;
    engine::Log::debug(other.object().name);
    if (LevelManager::Instance) LevelManager::Instance->isCatched = true;
    Captions::Say(world(), Captions::kAlarm);
    // The beam freezes where it is.
    if (mAnimator) mAnimator->setEnabled(false);
    // Everything in flight stops dead, the hand and its rope included.
    world().tweens.killAll();
    if (engine::Object* sweep = Moments::Play(world(), Moment::Alarm, other.object().position()))
        if (auto* s = sweep->getComponent<AlarmSweep>()) s->fence = &object();
    if (LevelManager::Instance) LevelManager::Instance->Lose();
}
