/*
 * Fills the two debug dropdowns and turns a choice into a GameManager field followed by a level
 * load.
 */
#include "game/screens/SelectLevel.h"

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(SelectLevel) {
    t.method("OnDropDownLevelSelect", &SelectLevel::OnDropDownLevelSelect);
    t.method("OnDropDownLoopSelect", &SelectLevel::OnDropDownLoopSelect);
}

void SelectLevel::start() {
    std::vector<std::string> levels, rounds;
    // These entries follow the one the scene gives at index 0, so "Level 1" sits at index 1 and an
    // index equals the number shown.
    for (int n = 1; n <= 5; ++n) {
        levels.push_back("Level " + std::to_string(n));
        rounds.push_back("Round " + std::to_string(n));
    }
    if (dropdownLevel) dropdownLevel->addOptions(levels);
    if (dropdownLoop) dropdownLoop->addOptions(rounds);
}

void SelectLevel::OnDropDownLevelSelect(int index) {
    if (index < 1 || !GameManager::Instance) return;
    GameManager::Instance->currentLevel = index;
    GameManager::Instance->LoadScenenAsync();
}

void SelectLevel::OnDropDownLoopSelect(int index) {
    if (index < 1 || !GameManager::Instance) return;
    // currentRound counts from 0 while the list counts from 1: "Round 3" stores 2. currentLevel
    // counts from 1 and takes its index unchanged.
    GameManager::Instance->currentRound = index - 1;
    GameManager::Instance->LoadScenenAsync();
}
