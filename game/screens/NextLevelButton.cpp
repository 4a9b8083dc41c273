/*
 * Loads the scene named after GameManager's currentLevel, "Level_3" for 3, without changing the
 * level; with no GameManager a click does nothing.
 */
#include "game/screens/NextLevelButton.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(NextLevelButton) { t.method("OnClick", &NextLevelButton::OnClick); }

void NextLevelButton::OnClick() {
    if (!GameManager::Instance) return;
    world().loadScene("Level_" + std::to_string(GameManager::Instance->currentLevel));
}
