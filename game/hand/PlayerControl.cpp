#include "game/hand/PlayerControl.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(PlayerControl) {
    t.method("StartGame", &PlayerControl::StartGame);
    t.method("RunToDoor", &PlayerControl::RunToDoor);
}

void PlayerControl::start() {
    if (GameManager::Instance) GameManager::Instance->player = this;
}

void PlayerControl::StartGame() {
    // The hand is already in place: no slide-in yet.
    if (GameManager::Instance) GameManager::Instance->gameState = GameState::Running;
}

void PlayerControl::RunToDoor() {}
