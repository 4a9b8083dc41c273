#include "game/screens/WinScene.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(WinScene) { t.method("OnClickContinue", &WinScene::OnClickContinue); }

void WinScene::OnClickContinue() {
    if (isClicked || !GameManager::Instance) return;
    isClicked = true;
    GameManager& gm = *GameManager::Instance;
    gm.LoadScenenAsync(1.0f, "Level_" + std::to_string(gm.currentLevel));
}
