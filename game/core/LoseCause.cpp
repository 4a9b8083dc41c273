/*
 * Stores the loss cause; before GameOver, a later call replaces it.
 */
#include "game/core/LoseCause.h"

#include "game/core/GameManager.h"

void NoteLoss(LoseCause cause) {
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->gameState != GameState::GameOver) gm->loseCause = cause;
}
