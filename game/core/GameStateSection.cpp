/*
 * Takes a read-only snapshot of the game manager for the dump, writing the play state as its
 * integer, so GameOver appears as 3.
 */
#include "game/core/GameStateSection.h"

#include "game/core/GameManager.h"

engine::Json gameStateSection() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return nullptr;
    engine::Json out = engine::Json::object();
    out["gameState"] = int(gm->gameState);
    out["currentMoney"] = gm->currentMoney;
    out["currentLevel"] = gm->currentLevel;
    out["currentRound"] = gm->currentRound;
    out["currentSkin"] = gm->currentSkin ? engine::Json(gm->currentSkin->name) : engine::Json(nullptr);
    return out;
}
