/*
 * Turns the current round, or 0 without a game manager, into a theme index, shows that theme alone
 * and copies its colours; with no themes the index is -1 and the colours stay.
 */
#include "game/level/RoundTheme.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameManager.h"
#include "game/level/RoundVariant.h"

REGISTER_COMPONENT(RoundTheme) {}

int RoundTheme::ThemeIndex(int round, int offset, int count) {
    if (count <= 0) return -1;
    const int k = roundVariant(round + offset, count);
    // The remainder can be negative: round 0 with offset -1 and 3 themes gives -1, which becomes
    // 2.
    return k < 0 ? k + count : k;
}

void RoundTheme::start() {
    const int round = GameManager::Instance ? GameManager::Instance->currentRound : 0;
    chosen = ThemeIndex(round, offset, int(themes.size()));
    for (size_t i = 0; i < themes.size(); ++i)
        if (themes[i]) themes[i]->setActive(int(i) == chosen);
    if (chosen < 0) return;
    const size_t k = size_t(chosen);
    if (camera && k < skies.size()) camera->backgroundColor = skies[k];
    if (sun && k < suns.size()) sun->color = suns[k];
    if (sun && k < ambients.size()) sun->ambientColor = ambients[k];
}
