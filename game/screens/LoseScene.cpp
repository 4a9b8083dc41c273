/*
 * Drives the two ways off the lose screen: playing the current level again, or moving past it once
 * a rewarded advertisement has paid. Both end in loadLevel, which builds the scene name from
 * GameManager.currentLevel, so the reward path has to call PassLevel before it. Without a
 * GameManager neither path loads anything and only an error is logged.
 */
#include "game/screens/LoseScene.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/services/AdManager.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(LoseScene) {
    t.method("OnClickRetry", &LoseScene::OnClickRetry);
    t.method("OnClickReward", &LoseScene::OnClickReward);
    t.method("CallBackReward", &LoseScene::CallBackReward);
}

GameManager* LoseScene::game(const char* operation) const {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) engine::Log::error(std::string("LoseScene.") + operation + ": there is no GameManager (the lose screen needs the game's long-lived managers)");
    return gm;
}

// Asks for the scene before loading it: with currentLevel 7 and no "Level_7" in the content, the
// player stays here and the log says why.
void LoseScene::loadLevel(GameManager& gm) {
    const std::string scene = "Level_" + std::to_string(gm.currentLevel);
    if (!world().content().hasScene(scene)) {
        engine::Log::error("LoseScene: there is no scene named \"" + scene + "\"; staying on the lose screen");
        return;
    }
    world().loadScene(scene);
}

void LoseScene::start() { Moments::Play(world(), Moment::Lose, object().position()); }

void LoseScene::OnClickRetry() {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitial();
    if (GameManager* gm = game("OnClickRetry")) loadLevel(*gm);
}

void LoseScene::OnClickReward() {
    if (!AdManager::Instance) {
        engine::Log::error("LoseScene.OnClickReward: there is no AdManager");
        return;
    }
    // The reward arrives later, when this screen may be gone; the Ref then tests false and the
    // callback does nothing.
    engine::Ref<LoseScene> self(this);
    AdManager::Instance->ShowRewardAd(
        TypeReward::Money,
        [self] {
            if (self) self->CallBackReward();
        },
        nullptr);
}

void LoseScene::CallBackReward() {
    GameManager* gm = game("CallBackReward");
    if (!gm) return;
    // The level advance of a win, without its money.
    gm->PassLevel();
    loadLevel(*gm);
}
