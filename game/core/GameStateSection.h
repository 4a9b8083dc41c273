#pragma once
// The "game" section of the state dump: the game manager's play state and progress.
#include "engine/core/Json.h"

// {"gameState":1,"currentMoney":0,"currentLevel":1,"currentRound":0,"currentSkin":"Default"};
// null without a game manager; "currentSkin" is null when no skin is worn.
engine::Json gameStateSection();
