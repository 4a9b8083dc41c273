#pragma once
// A shipped heist level played in a World with the real content: the saved level and
// round pick the scene and the variant, Play starts it, touches go through the input.
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/autoplay/HeistBot.h"
#include "game/core/GameManager.h"
#include "game/hand/PlayerControl.h"
#include "game/hand/PlayerControl_2.h"
#include "game/heist/CharacterControl.h"
#include "game/heist/LevelManager.h"
#include "game/level/GUIManager.h"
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

    // One throw at a world point, the way a player makes it: with the hand, a drag from
    // the middle of the screen that turns it towards the point; with the second hand, a
    // touch on the point itself. Returns once the throw has ended (or the level with it).
    void throwAt(const engine::Vec3& point) {
        if (auto* hand = world.findComponent<PlayerControl>()) {
            const engine::Vec2 press{360, 520};
            input().press(press);
            step();
            input().move(press + game::HeistBot::DragFor(point - hand->object().position()));
            run(0.1);
            input().release();
            step();
            settle([hand] { return hand->isThrowing; });
        } else if (auto* hand2 = world.findComponent<PlayerControl_2>()) {
            const engine::Vec3 s = hand2->mCamera->worldToScreenPoint(point);
            input().press({s.x, s.y});
            run(0.1);
            input().release();
            step();
            settle([hand2] { return hand2->isThrowing; });
        }
    }

    template <class Busy>
    void settle(Busy busy) {
        const double end = world.clock.time + 5;
        while (busy() && !over() && world.clock.time < end) step();
        run(0.3);
    }

    // Won: the level manager advanced the saved level.
    bool won() const {
        const auto gm = GameManager::Instance;
        return over() && !caught() && gm && (gm->currentLevel != level || gm->currentRound != round);
    }

    // The first object of that name that is shown, where its collider is centred.
    std::optional<engine::Vec3> whereIs(const std::string& objectName) {
        for (engine::Collider* c : world.findComponents<engine::Collider>())
            if (c->object().name == objectName && c->object().activeInHierarchy()) return c->worldShape().position;
        return std::nullopt;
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
