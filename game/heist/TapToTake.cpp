#include "game/heist/TapToTake.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/heist/LevelManager.h"

REGISTER_COMPONENT(TapToTake) { t.method("OnClickTake", &TapToTake::OnClickTake); }

void TapToTake::OnClickTake() {
    // Like the hand, it acts only while the level is being played.
    if (!item || !LevelManager::Instance || !GameManager::Instance) return;
    if (GameManager::Instance->gameState != GameState::Running) return;
    object().setActive(false);
    MissionItem& taken = *item;
    taken.DragDone();
    taken.object().setActive(false);
    LevelManager::Instance->MissionDone(taken);
}
