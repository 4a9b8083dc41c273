/*
 * Win and Lose both request the results scene first and report afterwards; Win pays and advances
 * before either. Without a game manager there is no payment, progress or report, and a tween of
 * the world makes the scene change instead.
 */
#include "game/level/LevelOutcome.h"

#include <string>

#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/LevelText.h"
#include "game/services/FireBaseManager.h"

namespace {

void changeScene(engine::World& world, float delay, const std::string& scene) {
    if (GameManager::Instance) {
        GameManager::Instance->StartChangeScene(delay, scene);
        return;
    }
    // The scene name is captured by copy, because the lambda runs after this function has
    // returned.
    world.tweens.delayedCall(nullptr, delay, [w = &world, scene] { w->loadScene(scene); });
}

// Read after the change, so a win reports the level it advanced to.
void report(void (FireBaseManager::*track)(const std::string&)) {
    // Without either manager the report is silently dropped.
    const GameManager* gm = GameManager::Instance.get();
    if (gm && FireBaseManager::Instance) (FireBaseManager::Instance.get()->*track)(LevelText(gm->currentRound, gm->currentLevel));
}

}  // namespace

void LevelOutcome::Win(engine::World& world, float delay) {
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->GetMoney(gm->currentMoneyPerLevel);
        gm->PassLevel();
    }
    changeScene(world, delay, "Win");
    report(&FireBaseManager::TrackingLevelWin);
}

void LevelOutcome::Lose(engine::World& world, float delay) {
    changeScene(world, delay, "Lose");
    report(&FireBaseManager::TrackingLevelLose);
}
