/*
 * Holds the aiming and catching rules as free functions without state of their own: callers pass
 * in their pressed flag, target and parts, and the functions change them in place. A press opens
 * the aim, release or cancel closes it, and deliver passes a caught item to the level and then
 * clears the targets.
 */
#include "game/hand/HandRules.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/hand/Anchor.h"
#include "game/hand/TakeBurst.h"
#include "game/heist/LevelManager.h"
#include "game/heist/MissionItem.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

namespace hand {

bool acceptsInput() {
    const auto gm = GameManager::Instance;
    if (!gm || gm->gameState != GameState::Running) return false;
    if (LevelManager::Instance && LevelManager::Instance->isCatched) return false;
    return true;
}

bool press(bool isThrowing, bool& isPressed, engine::Object* crossHair) {
    if (isThrowing || !acceptsInput()) return false;
    isPressed = true;
    if (crossHair) crossHair->setActive(true);
    return true;
}

bool release(bool isThrowing, bool& isPressed, engine::Object* crossHair, engine::LineRenderer* line) {
    // A refused release leaves isPressed and the crosshair untouched; cancel can still close that
    // aim.
    if (isThrowing || !acceptsInput() || !isPressed) return false;
    isPressed = false;
    collapseAim(crossHair, line);
    return true;
}

// Does not ask acceptsInput, so an aim can be closed even after the game stops running.
bool cancel(bool& isPressed, engine::Object* crossHair, engine::LineRenderer* line) {
    if (!isPressed) return false;
    isPressed = false;
    collapseAim(crossHair, line);
    return true;
}

void collapseAim(engine::Object* crossHair, engine::LineRenderer* line) {
    if (crossHair) crossHair->setActive(false);
    if (line) {
        // Both ends on the same point leave a line without length.
        line->setPosition(0, engine::Vec3(0));
        line->setPosition(1, engine::Vec3(0));
    }
}

void checkWinLose() {
    if (GameManager::Instance && GameManager::Instance->gameState == GameState::GameOver) return;
    if (LevelManager::Instance) LevelManager::Instance->CheckWinLose();
}

void answerTake(engine::World& world, engine::AudioSource* ownSound, const engine::Ref<MissionItem>& target) {
    if (ownSound) ownSound->play();
    // Without a target the moment plays at the origin; the last argument is true only when no own
    // sound was given.
    Moments::Play(world, Moment::Take, target ? target->object().position() : engine::Vec3(0), true, !ownSound);
    GameSettings::Of(world).Vibrate(GameSettings::Feel::Take);
}

void clearTargets(engine::Ref<MissionItem>& target, Anchor* catchPoint) {
    target.reset();
    if (catchPoint) catchPoint->target.reset();
}

void deliver(engine::Ref<MissionItem>& target, Anchor* catchPoint) {
    // A separate reference, so the item stays reachable here even if target is cleared during the
    // calls below.
    engine::Ref<MissionItem> item = target;
    if (item) {
        item->DragDone();
        if (LevelManager::Instance) LevelManager::Instance->MissionDone(*item);
        // Tested again in case MissionDone removed the item.
        if (item) item->object().setActive(false);
    }
    // Runs without an item too, so the hand and its catch point both end up with no target.
    clearTargets(target, catchPoint);
}

}  // namespace hand
