/*
 * Shows the win screen's reward, worked out again on each update so that it follows
 * WinScene.isWacthReward: a base of 50 reads +50, then +250.
 */
#include "game/screens/RewardLabel.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(RewardLabel) {}

void RewardLabel::update() {
    if (!label || !GameManager::Instance) return;
    const int base = GameManager::Instance->currentMoneyPerLevel;
    const int reward = winScene && winScene->isWacthReward ? WinScene::kRewardMultiplier * base : base;
    const std::string text = "+" + std::to_string(reward);
    if (label->text != text) label->setText(text);
}
