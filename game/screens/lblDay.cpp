/*
 * Writes the level number counted across rounds, with rounds counted from 0: currentLevel 3 in
 * currentRound 2 shows 13.
 */
#include "game/screens/lblDay.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(lblDay) {}

void lblDay::start() {
    if (!text) text = object().getComponent<engine::ui::Text>();
    if (!text || !GameManager::Instance) return;
    const GameManager& gm = *GameManager::Instance;
    // 5LL makes the sum a long long, so a large round cannot overflow an int.
    text->setText("关卡 " + std::to_string(gm.currentLevel + 5LL * gm.currentRound));
}
