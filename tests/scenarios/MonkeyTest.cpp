// A monkey plays the shipped game: random presses, drags and releases anywhere
// (now and then at absurd or non-numeric coordinates, as a broken device might send)
// and presses of whatever buttons and toggles are on screen, for minutes of game time
// from every level. Nothing may hold NaN, money never goes below nothing, level and
// round stay in range, and the run never stops on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "tests/game/core/GameFixture.h"

namespace {

bool finite(const engine::Object& o, std::string& bad) {
    const auto& p = o.localPosition();
    const auto& q = o.localRotation();
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) && std::isfinite(q.y) &&
          std::isfinite(q.z) && std::isfinite(q.w))) {
        bad = o.path();
        return false;
    }
    for (const auto& c : o.children())
        if (!finite(*c, bad)) return false;
    return true;
}

template <class T>
void addControls(engine::World& world, std::vector<std::string>& names) {
    for (T* c : world.findComponents<T>())
        if (c->object().activeInHierarchy()) names.push_back(c->object().name);
}

struct Monkey {
    GameFixture game;
    std::set<std::string> scenes;

    Monkey(int level, uint64_t seed) : dice(seed) {
        game.store().setInt("Level", level);
        game.store().flush();
        game.world.onSceneLoaded.push_back([this](const std::string& s) { scenes.insert(s); });
        game.world.loadSceneNow(game.world.content().firstScene());
    }

    void act() {
        engine::World& w = game.world;
        auto& input = w.system<engine::Input>();
        const int roll = dice.range(0, 99);
        const engine::Vec2 at{float(dice.range(-50, 770)), float(dice.range(-50, 1330))};
        if (roll < 8) {
            input.press(at);
        } else if (roll < 30) {
            input.move(at);
        } else if (roll < 36) {
            input.release(at);
        } else if (roll < 39) {
            std::vector<std::string> controls;
            addControls<engine::ui::Button>(w, controls);
            addControls<engine::ui::Toggle>(w, controls);
            if (!controls.empty()) input.click(controls[size_t(dice.range(0, int(controls.size()) - 1))]);
        } else if (roll < 44) {
            const float wild[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(), 360, 640};
            const engine::Vec2 far{wild[dice.range(0, 5)], wild[dice.range(0, 5)]};
            if (roll < 41) input.press(far);
            else input.move(far);
        }
    }

    engine::Random dice;
};

}  // namespace

TEST(Monkey, RandomTouchesAndClicksOverEverySceneBreakNothing) {
    const double minutes = 2;
    std::set<std::string> seen;
    // Every level from its start, and the results screens as a level's outcome opens them.
    const char* results[] = {"", "", "", "", "", "Win", "Lose"};
    for (int run = 0; run < 7; ++run) {
        const int level = run < 5 ? run + 1 : 2;
        Monkey m(level, uint64_t(100 + run));
        std::string bad;
        bool opened = !*results[run];
        for (int frame = 0; m.game.world.clock.time < minutes * 60; ++frame) {
            if (!opened && m.game.world.activeSceneName() == "Level_2" && GameManager::Instance) {
                GameManager::Instance->StartChangeScene(0, results[run]);
                opened = true;
            }
            m.act();
            m.game.step();
            ASSERT_FALSE(m.game.world.quitRequested) << "run " << run;
            if (const GameManager* gm = GameManager::Instance.get()) {
                ASSERT_GE(gm->currentMoney, 0) << "run " << run << " at " << m.game.world.clock.time;
                if (gm->currentLevel != 0) {  // before the first load
                    ASSERT_GE(gm->currentLevel, 1) << "run " << run;
                    ASSERT_LE(gm->currentLevel, 5) << "run " << run;
                }
                ASSERT_GE(gm->currentRound, 0) << "run " << run;
                ASSERT_LE(gm->currentRound, GameManager::kMaxRound) << "run " << run;
            }
            if (frame % 15 != 0) continue;
            for (engine::Object* r : m.game.world.roots())
                ASSERT_TRUE(finite(*r, bad)) << "run " << run << " at " << m.game.world.clock.time << ": " << bad;
        }
        EXPECT_TRUE(m.scenes.count(*results[run] ? results[run] : "Level_" + std::to_string(level))) << "run " << run;
        seen.insert(m.scenes.begin(), m.scenes.end());
    }
    for (const char* scene : {"Boot", "Splash", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Win", "Lose"})
        EXPECT_TRUE(seen.count(scene)) << scene << " was never played";
}
