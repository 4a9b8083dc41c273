#pragma once
// A shipped heist level played in a World with the real content: the saved level and
// round pick the scene and the variant, Play starts it, touches go through the input.
#include <string>

#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/heist/CharacterControl.h"
#include "game/heist/GUIManager.h"
#include "game/heist/LevelManager.h"
#include "tests/game/core/GameFixture.h"

struct ShippedHeist : GameFixture {
    int level;
    int round;
    bool booted = false;

    ShippedHeist(int level_, int round_) : level(level_), round(round_) {
        store().setInt("Level", level);
        store().setInt("Round", round);
        store().flush();
        booted = boot();
    }

    std::string name() const { return "Level_" + std::to_string(level) + " round " + std::to_string(round); }
    engine::Input& input() { return world.system<engine::Input>(); }

    // Presses Play a beat after the scene shows and waits for the hand to slide in.
    bool play() {
        if (!booted || !GUIManager::Instance) return false;
        run(0.5);
        input().click(GUIManager::Instance->playButton->name);
        const double end = world.clock.time + 3;
        while (GameManager::Instance->gameState != GameState::Running) {
            if (world.clock.time > end) return false;
            step();
        }
        return true;
    }

    bool over() const { return GameManager::Instance && GameManager::Instance->gameState == GameState::GameOver; }
    bool caught() const { return LevelManager::Instance && LevelManager::Instance->isCatched; }

    // How many targets are still needed, over every open entry.
    int openTargets() const {
        const Condition* c = LevelManager::Instance ? LevelManager::Instance->currentCondition : nullptr;
        if (!c) return 0;
        int n = 0;
        for (const auto& e : c->listTargetItem) n += e.numNeed;
        return n;
    }

    int stunnedGuards() {
        int n = 0;
        for (CharacterControl* g : world.findComponents<CharacterControl>())
            if (g->stunEffect && g->stunEffect->activeInHierarchy()) ++n;
        return n;
    }

    // Runs until the level is decided; false after `limit` seconds.
    bool runUntilOver(double limit) {
        const double end = world.clock.time + limit;
        while (!over()) {
            if (world.clock.time > end) return false;
            step();
        }
        return true;
    }
};
