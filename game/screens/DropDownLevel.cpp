/*
 * Fills two dropdowns with level and round numbers and turns a choice into a scene load. Each
 * handler changes only its own value in GameManager before asking for the load, so the other
 * choice stays as it was.
 */
#include "game/screens/DropDownLevel.h"

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(DropDownLevel) {
    t.method("OnClickOpLevel", &DropDownLevel::OnClickOpLevel);
    t.method("OnClickOpRound", &DropDownLevel::OnClickOpRound);
}

void DropDownLevel::start() {
    std::vector<std::string> levels{" "}, rounds{" "};
    for (int n = 1; n <= 5; ++n) levels.push_back("Level " + std::to_string(n));
    for (int n = 1; n <= 20; ++n) rounds.push_back("Round " + std::to_string(n));
    if (mDropdownLevel) mDropdownLevel->addOptions(levels);
    if (mDropdownRound) mDropdownRound->addOptions(rounds);
}

void DropDownLevel::OnClickOpLevel(int index) {
    // Index 0 is the blank entry, so from 1 on the index equals the level number shown.
    if (index < 1 || !GameManager::Instance) return;
    GameManager::Instance->currentLevel = index;
    GameManager::Instance->LoadScenenAsync();
}

void DropDownLevel::OnClickOpRound(int index) {
    if (index < 1 || !GameManager::Instance) return;
    // Rounds are stored from zero: "Round 1" at index 1 becomes 0, and "Round 20" becomes 19.
    GameManager::Instance->currentRound = index - 1;
    GameManager::Instance->LoadScenenAsync();
}
