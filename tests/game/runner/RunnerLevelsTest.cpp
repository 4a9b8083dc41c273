// The shipped runner levels, played in a world with the real content.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplay.h"
#include "game/camera/CameraShake.h"
#include "game/core/GameManager.h"
#include "game/core/LoseCause.h"
#include "game/runner/Bullet.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Mine.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerAI.h"
#include "game/runner/RivalLook.h"
#include "game/shop/ItemShopManager.h"
#include "game/runner/TrapObject.h"
#include "tests/game/core/GameFixture.h"

namespace {

const char* const kRunnerLevels[] = {"Level_2", "Level_5"};

// Boots once; each `load` then starts a runner level afresh in the round and with the
// dice asked for.
struct RunnerLevel : GameFixture {
    engine::Ref<Player> me;

    RunnerLevel() {
        store().setInt("Level", 2);
        EXPECT_TRUE(boot());
    }

    void load(const std::string& scene, int round, uint64_t seed) {
        // An ended level has its change to the result screen pending: let it happen first.
        const double end = world.clock.time + 5;
        while (state() == GameState::GameOver && world.activeSceneName().starts_with("Level_") && world.clock.time < end)
            step();
        GameManager::Instance->currentLevel = scene.back() - '0';
        GameManager::Instance->currentRound = round;
        world.random.reseed(seed);
        world.loadSceneNow(scene);
        step();
        me.reset();
        for (const auto& p : level().listPlayers)
            if (p && p->joystick) me = p;
        ASSERT_TRUE(me) << scene << ": the player's runner";
    }
    GreenLightRedLight& level() { return *GreenLightRedLight::Instance; }
    GameState state() const { return GameManager::Instance->gameState; }
    bool running() const { return state() == GameState::Running; }
    engine::Input& input() { return world.system<engine::Input>(); }

    // Presses Play and waits for the camera to hand over to the light cycle.
    void play() {
        input().click("PlayButton");
        const double end = world.clock.time + 3;
        while (!running() && world.clock.time < end) step();
        ASSERT_TRUE(running()) << "Play starts the level";
    }
    // Where a thumb holds the screen: on the joystick, clear of the advertisement banner.
    engine::Vec2 thumb() {
        const engine::ui::UiRect r = me->joystick->object().getComponent<engine::ui::RectTransform>()->screenRect();
        auto& ui = world.system<engine::ui::UiSystem>();
        for (float up = 0.5f; up < 1; up += 0.1f) {
            const engine::Vec2 p{r.center().x, r.min.y + up * r.size().y};
            if (ui.route(p).level) return p;
        }
        ADD_FAILURE() << "no part of the joystick takes a press";
        return r.center();
    }
    // Bullets flying at the player's runner.
    bool shotAtMe() {
        for (Bullet* b : world.findComponents<Bullet>())
            if (b->target.get() == &me->object()) return true;
        return false;
    }
    bool greenNow() { return GreenLightRedLight::Instance && level().isGreenLight; }
};

// Everything that can hurt, with where it stands now.
std::vector<std::pair<std::string, engine::Vec3>> hazards(engine::World& world) {
    std::vector<std::pair<std::string, engine::Vec3>> out;
    for (TrapObject* t : world.findComponents<TrapObject>())
        if (t->object().activeInHierarchy()) out.emplace_back(t->object().name, t->object().position());
    for (Mine* m : world.findComponents<Mine>())
        if (m->object().activeInHierarchy()) out.emplace_back(m->object().name, m->object().position());
    return out;
}

// Between the start line (z 13) and the goal, inside the side walls (x ±17.5).
void expectOnTheCourse(engine::World& world, float goal, const std::string& where) {
    for (const auto& [name, p] : hazards(world)) {
        EXPECT_GT(p.z, 13.5f) << where << ": " << name << " behind the start line";
        EXPECT_LT(p.z, goal - 0.5f) << where << ": " << name << " beyond the goal";
        EXPECT_LT(std::abs(p.x), 16.5f) << where << ": " << name << " in the wall";
    }
}

}  // namespace

TEST(RunnerLevels, ARunnerWhoLetsGoInGreenIsNeverShotAtTheNextRed) {
    // The runner runs from the start into the rivals' band and lets go at some moment of
    // the first green, down to its very last frame; the rivals run on round it.
    const double leads[] = {1.5, 0.5, 0.15, 0.05, 0.02, 0.01, 0};  // before the green ends
    RunnerLevel f;
    int trials = 0, shoved = 0;
    // Three courses of each level for each moment of letting go.
    const size_t runs = 3 * std::size(kRunnerLevels) * std::size(leads);
    for (size_t run = 0; run < runs; ++run) {
        const size_t k = run % std::size(leads);
        const char* scene = kRunnerLevels[run / std::size(leads) % std::size(kRunnerLevels)];
        const uint64_t seed = 7919 * (k + 1) * (1 + run / (std::size(leads) * std::size(kRunnerLevels)));
        f.load(scene, int(k % 3), seed);
        f.play();
        const std::string where = std::string(scene) + " round " + std::to_string(k % 3) + " seed " +
                                  std::to_string(seed) + ", letting go " + std::to_string(leads[k]) +
                                  " s before red";
        const engine::AudioSource& song = *f.level().audioSource;
        f.input().press(f.thumb());
        // The green ends with the song; let go in the last frame that still sees it.
        while (f.running() && song.playingAt(f.world.clock.time + leads[k] + 1.0 / 60)) f.step();
        ASSERT_TRUE(f.greenNow()) << where;
        f.input().release();
        f.step();
        const engine::Vec3 at = f.me->object().position();
        while (f.greenNow() && f.running()) f.step();
        while (!f.greenNow() && f.running()) {
            f.step();
            ASSERT_FALSE(f.me->isDead) << where << ": marked while standing";
            ASSERT_FALSE(f.shotAtMe()) << where;
        }
        if (!f.me->object().activeInHierarchy()) continue;  // ran onto a mine or a saw: fair
        ++trials;
        EXPECT_TRUE(f.running()) << where << ": the level goes on";
        if (glm::length(f.me->object().position() - at) > 1e-3f) ++shoved;
    }
    EXPECT_GE(trials, 27) << "most runs meet no trap";
    EXPECT_GE(shoved, 1) << "rivals bump the standing runner in some of them";
}

TEST(RunnerLevels, TrapsAndMinesStandOnTheCourseInEveryRound) {
    RunnerLevel f;
    for (const char* scene : kRunnerLevels)
        for (int round = 0; round <= 9; ++round) {
            f.load(scene, round, 100 + uint64_t(round));
            const std::string where = std::string(scene) + " round " + std::to_string(round);
            const size_t mines = f.world.findComponents<Mine>().size();
            EXPECT_EQ(mines > 0, round % 2 == 1) << where << ": mines in odd rounds only";
            expectOnTheCourse(f.world, f.me->posGoal, where);
        }
}

TEST(RunnerLevels, LeftAloneAfterPlayNothingEndsAndTheSawsSlideOnTheCourse) {
    RunnerLevel f;
    for (const char* scene : kRunnerLevels)
        for (int round = 0; round <= 2; ++round) {
            const std::string where = std::string(scene) + " round " + std::to_string(round);
            f.load(scene, round, 5 + uint64_t(round));
            f.play();
            const engine::Vec3 start = f.me->object().position();
            float lowX = 1e9f, highX = -1e9f;
            for (int frame = 0; frame < 600; ++frame) {
                f.step();
                for (const auto& [name, p] : hazards(f.world))
                    if (name == "Slider") {
                        lowX = std::min(lowX, p.x);
                        highX = std::max(highX, p.x);
                    }
                if (frame % 60 == 0) expectOnTheCourse(f.world, f.me->posGoal, where + " while playing");
            }
            EXPECT_TRUE(f.running()) << where << ": no outcome in 10 s without a touch";
            EXPECT_FALSE(f.me->isDead) << where;
            EXPECT_LT(glm::length(f.me->object().position() - start), 0.5f) << where;
            if (std::string(scene) == "Level_5") {
                EXPECT_GT(highX - lowX, 8) << where << ": the sliding saws cross their lanes";
            }
        }
}

TEST(RunnerLevels, TheDemoBotWinsEveryRunnerLevelOfTheFirstRounds) {
    // Sliding saws that take up most of the course, the mines of odd rounds and the saws of
    // even ones, rivals bumping: the bot keeps to red light and finds its way through.
    RunnerLevel f;
    game::Autoplay::install(f.world);
    for (const char* scene : kRunnerLevels)
        for (int round = 0; round <= 2; ++round)
            for (uint64_t seed : {11, 29}) {
                f.load(scene, round, seed + uint64_t(round));
                const std::string where = std::string(scene) + " round " + std::to_string(round) + " seed " +
                                          std::to_string(seed);
                const double end = f.world.clock.time + 90;
                while (f.state() != GameState::GameOver && f.world.clock.time < end) f.step();
                const engine::Vec3 at = f.me->object().position();
                EXPECT_TRUE(f.me->isGoal) << where << ": the bot reaches the goal; it ends at (" << at.x << ", "
                                          << at.z << "), lost by cause "
                                          << int(GameManager::Instance->loseCause);
                EXPECT_TRUE(f.me->object().activeInHierarchy()) << where << ": alive";
                EXPECT_GT(f.level().timeLeft, 0) << where << ": in time";
                EXPECT_TRUE(f.runUntilScene("Win", 5)) << where;
            }
}

TEST(RunnerLevels, EveryTrapOfTheShippedCoursesActs) {
    // The runner is set down a step short of a mine (odd rounds) or a saw (even rounds) of
    // the shipped course and runs at it, or holds on through red; then the rivals,
    // left to themselves, are shot when they fail to stop.
    struct Case {
        const char* scene;
        int round;
        const char* trap;  // what the runner is set in front of; null: none
        LoseCause cause;
    };
    const Case cases[] = {
        {"Level_2", 1, "mine", LoseCause::Blast}, {"Level_5", 1, "mine", LoseCause::Blast},
        {"Level_2", 2, "saw", LoseCause::Saw},    {"Level_5", 2, "saw", LoseCause::Saw},
        {"Level_2", 0, nullptr, LoseCause::Shot},
    };
    RunnerLevel f;
    for (const Case& c : cases) {
        f.load(c.scene, c.round, 31);
        f.play();
        const std::string where = std::string(c.scene) + " round " + std::to_string(c.round) + " " +
                                  (c.trap ? c.trap : "holding through red");
        if (c.trap) {
            // The nearest of its kind.
            engine::Object* target = nullptr;
            const engine::Vec3 me = f.me->object().position();
            auto consider = [&](engine::Object& o) {
                if (!o.activeInHierarchy()) return;
                if (!target || glm::length(o.position() - me) < glm::length(target->position() - me)) target = &o;
            };
            if (std::string(c.trap) == "mine")
                for (Mine* m : f.world.findComponents<Mine>()) consider(m->object());
            else
                for (TrapObject* t : f.world.findComponents<TrapObject>()) consider(t->object());
            ASSERT_TRUE(target) << where << ": the course has one";
            const engine::Vec3 at = target->position();
            f.me->object().setPosition({at.x, me.y, at.z - 1.2f});
        }
        f.input().press(f.thumb());
        const double end = f.world.clock.time + 30;
        while (f.running() && f.world.clock.time < end) f.step();
        f.input().release();
        const CameraShake* shake = f.world.findComponent<CameraShake>();
        EXPECT_EQ(shake && shake->left() > 0, c.trap != nullptr) << where << ": a trap jolts the view, a shot does not";
        EXPECT_EQ(f.state(), GameState::GameOver) << where << ": the level is lost";
        EXPECT_EQ(int(GameManager::Instance->loseCause), int(c.cause)) << where;
        EXPECT_FALSE(f.me->isGoal) << where;
    }
    // Rivals who move under red are shot like the player: here every rival fails to stop.
    for (const char* scene : kRunnerLevels) {
        int rivalsShot = 0;
        f.load(scene, 0, 3);
        for (PlayerAI* rival : f.world.findComponents<PlayerAI>()) rival->percentForDie = 100;
        f.play();
        std::set<const engine::Object*> shotAt;
        const double end = f.world.clock.time + 20;
        while (f.running() && f.world.clock.time < end) {
            f.step();
            for (Bullet* b : f.world.findComponents<Bullet>())
                if (b->target && b->target.get() != &f.me->object()) shotAt.insert(b->target.get());
        }
        for (const engine::Object* rival : shotAt)
            if (!rival->activeInHierarchy()) ++rivalsShot;  // a shot rival leaves the course as a ragdoll
        EXPECT_GE(rivalsShot, 3) << scene << ": rivals moving under red are shot";
    }
}

TEST(RunnerLevels, WhereNoWayGoesRoundASawRailTheBotWaitsForTheSawAndCrosses) {
    // Level_5's saws moved into a wall on both sides of the first sliding saw's rail: the
    // only way on crosses the rail, and the saw must be let by.
    RunnerLevel f;
    game::Autoplay::install(f.world);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        f.load("Level_5", 2, seed);
        const engine::Object* rail = f.world.find("SlidingSaw_100");
        ASSERT_NE(rail, nullptr);
        const float z = rail->position().z;
        const float wall[] = {-16, -14.2f, -12.2f, -10.2f, -8.2f, 8.2f, 10.2f, 12.2f, 14.2f, 16};
        size_t k = 0;
        for (TrapObject* t : f.world.findComponents<TrapObject>())
            if (!t->object().parent()->find("Rail") && k < std::size(wall))
                t->object().setPosition({wall[k++], t->object().position().y, z});
        ASSERT_EQ(k, std::size(wall)) << "the saws of round 2";
        const std::string where = "seed " + std::to_string(seed);
        const double end = f.world.clock.time + 90;
        while (f.state() != GameState::GameOver && f.world.clock.time < end) f.step();
        EXPECT_TRUE(f.me->isGoal) << where << ": lost by cause " << int(GameManager::Instance->loseCause);
    }
}

namespace {

// The skin model a body shows, or "" when it shows none (or several).
std::string shownSkin(engine::Object* body) {
    engine::Object* skins = body ? body->find("Hip/Spine/Skins") : nullptr;
    std::string shown;
    int count = 0;
    for (size_t i = 0; skins && i < skins->childCount(); ++i)
        if (skins->child(i)->activeSelf()) {
            shown = skins->child(i)->name;
            ++count;
        }
    return count == 1 ? shown : "";
}

}  // namespace

TEST(RunnerLevels, TheWornSkinDressesThePlayersRunnerOnlyAndRivalsWearLooksOfTheirOwn) {
    struct Case {
        const char* scene;
        int skinId;
    };
    const Case cases[] = {{"Level_2", 2}, {"Level_5", 2}, {"Level_2", -1}, {"Level_5", 10}};
    RunnerLevel f;
    for (const Case& c : cases) {
        GameManager::Instance->currentSkin = GameManager::Instance->GetSkinData(c.skinId);
        ASSERT_TRUE(GameManager::Instance->currentSkin);
        const std::string worn = GameManager::Instance->currentSkin->name;
        const std::string what = std::string(c.scene) + " wearing " + worn;
        f.load(c.scene, 0, 7);
        f.step();
        EXPECT_EQ(shownSkin(f.me->object().find("Model")), worn) << what;
        std::vector<PlayerAI*> rivals = f.world.findComponents<PlayerAI>();
        ASSERT_GE(rivals.size(), 10u) << what;
        std::set<std::string> looks;
        for (PlayerAI* r : rivals) {
            const std::string look = shownSkin(r->object().find("Model"));
            EXPECT_NE(look, "") << what << ": " << r->object().name << " shows one look";
            EXPECT_NE(look, worn) << what << ": " << r->object().name << " is not dressed as the player";
            looks.insert(look);
        }
        EXPECT_GE(looks.size(), 5u) << what << ": the rivals' looks vary";

        // Closing the shop dresses the player again and leaves the rivals as they were.
        PlayerAI* first = rivals[0];
        const std::string look = shownSkin(first->object().find("Model"));
        ItemShopManager::Instance->Show();
        ItemShopManager::Instance->OnClickBack();
        f.step();
        EXPECT_EQ(shownSkin(f.me->object().find("Model")), worn) << what;
        EXPECT_EQ(shownSkin(first->object().find("Model")), look) << what << ": after the shop";

        // A rival's ragdoll wears the rival's look, the player's the worn skin.
        first->Die();
        f.step();
        ASSERT_TRUE(first->ragDoll && first->ragDoll->activeInHierarchy()) << what;
        EXPECT_EQ(shownSkin(first->ragDoll.get()), look) << what << ": the fallen rival keeps its look";
        f.me->Die();
        f.step();
        ASSERT_TRUE(f.me->ragDoll && f.me->ragDoll->activeInHierarchy()) << what;
        EXPECT_EQ(shownSkin(f.me->ragDoll.get()), worn) << what << ": the fallen player wears the worn skin";
    }
}
