#include "game/screens/LoseScene.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(LoseScene) { t.method("OnClickRetry", &LoseScene::OnClickRetry); }

void LoseScene::OnClickRetry() {
    if (GameManager::Instance) GameManager::Instance->LoadScenenAsync();
}
