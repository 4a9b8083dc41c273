/*
 * Boots the game in a simulated world and checks which scene it reaches, when it gets there and
 * with what state. Most tests put values in the settings store, load the boot scene, run frames
 * until a named scene is active, then inspect the singletons, the log and the store.
 * GameManager::Instance carries state across scene changes, while the splash screen's instance
 * goes away with its scene. The catalogue test builds a small content folder of its own instead.
 * The last two tests share a fixture whose settings file is already locked when the game starts,
 * so its saved values have to be written before the lock is taken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateSection.h"
#include "game/core/ItemDataManager.h"
#include "game/core/ObjectDontDestroy.h"
#include "game/core/SplashScreen.h"
#include "game/core/Splash_1.h"
#include "support/ForeignLock.h"
#include "support/LogLines.h"
#include "tests/game/core/GameFixture.h"
#include "support/EngineWorld.h"

namespace {

// Returns the clock time at which the scene was loaded, or -1 if it was not loaded during this
// call. A scene that is already active also gives -1, because runUntilScene returns before running
// a frame. The callback captures locals by reference, so it has to be popped before the return;
// pop_back removes the right one as long as nothing registers another callback meanwhile.
double sceneStartTime(GameFixture& f, const std::string& scene, double limit = 10) {
    double at = -1;
    f.world.onSceneLoaded.push_back([&](const std::string& name) {
        if (name == scene && at < 0) at = f.world.clock.time;
    });
    f.runUntilScene(scene, limit);
    f.world.onSceneLoaded.pop_back();
    return at;
}

}  // namespace

TEST(Boot, FreshStartReachesLevel1WithTheDefaultState) {
    GameFixture f;
    f.world.loadSceneNow(f.world.content().firstScene());
    EXPECT_EQ(f.world.activeSceneName(), "Boot");
    const double splashAt = sceneStartTime(f, "Splash");
    const double levelAt = sceneStartTime(f, "Level_1");
    ASSERT_GE(splashAt, 0);
    ASSERT_GE(levelAt, 0) << "the boot never reached Level_1";
    // The first bound measures the splash alone, the second the clock since the world began.
    // Together they also limit the time spent in Boot: with the level at 3.7 at the latest and the
    // splash lasting at least 3.38, Splash has to start by 0.32.
    EXPECT_NEAR(levelAt - splashAt, 3.5, 0.12);
    EXPECT_NEAR(levelAt, 3.5, 0.2);

    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.currentMoney, 0);
    EXPECT_EQ(gm.currentLevel, 1);
    EXPECT_EQ(gm.currentRound, 0);
    EXPECT_EQ(gm.currentMoneyPerLevel, 200);
    ASSERT_TRUE(gm.currentSkin);
    EXPECT_EQ(gm.currentSkin->id, -1);
    EXPECT_EQ(gm.currentSkin->name, "Default");
    EXPECT_EQ(f.world.clock.targetFrameRate, 300);
    EXPECT_EQ(f.world.system<engine::Audio>().masterVolume(), 1.0f);
    EXPECT_FALSE(SplashScreen::Instance) << "the splash screen ends with its scene";
    EXPECT_FALSE(ItemDataManager::Instance);

    // Reopening drops whatever was not flushed, so these checks show that the boot itself wrote
    // the skin list to disk and left the hat list unwritten.
    f.store().reopen();
    EXPECT_TRUE(f.store().hasKey("ListSkins"));
    EXPECT_FALSE(f.store().hasKey("ListHats"));
    EXPECT_EQ(gameStateSection().dump(),
              R"({"gameState":0,"currentMoney":0,"currentLevel":1,"currentRound":0,"currentSkin":"Default"})");
}

// The bar starts at 0.3, gains 0.1 five times to reach 0.8, and takes a last 0.2 when the splash
// ends: 0.7 in total, which gives 1.0.
TEST(Boot, TheSplashBarGainsItsStepsAndEndsAtStartPlusSeven) {
    GameFixture f;
    f.world.loadSceneNow("Boot");
    double splashAt = -1;
    f.world.onSceneLoaded.push_back([&](const std::string& name) {
        if (name == "Splash") splashAt = f.world.clock.time;
    });
    ASSERT_TRUE(f.runUntilScene("Splash"));
    ASSERT_TRUE(SplashScreen::Instance && SplashScreen::Instance->sliderLoading);
    // This reference points into the splash scene, so it is read only before the run to Level_1
    // takes that scene away. The probe looks the slider up again through the instance on each
    // frame.
    engine::ui::Slider& bar = *SplashScreen::Instance->sliderLoading;
    EXPECT_FLOAT_EQ(bar.value, 0.3f) << "the scene's start value";

    // Each new value of the bar, with the time it first showed, read after every
    // frame's steps (the last value lives only for the frame that leaves the scene).
    struct BarProbe : engine::Component {
        std::vector<std::pair<double, float>>* seen = nullptr;
        float* highest = nullptr;
        double origin = 0;
        void lateUpdate() override {
            // Once the splash scene has gone there is no slider left to read.
            if (!SplashScreen::Instance) return;
            const float v = SplashScreen::Instance->sliderLoading->value;
            *highest = std::max(*highest, v);
            // Compares with the last recorded value, so the list must never be empty; it is seeded
            // with the start value below. The tolerance keeps float rounding from counting as a
            // new step.
            if (std::abs(v - seen->back().second) > 1e-5f) seen->push_back({world().clock.time - origin, v});
        }
    };
    std::vector<std::pair<double, float>> seen{{0.0, bar.value}};
    float highest = bar.value;
    auto* probe = f.world.createObject("BarProbe").addComponent<BarProbe>();
    // The three fields have to be set before the next frame runs, because lateUpdate dereferences
    // both pointers without a check.
    probe->seen = &seen;
    probe->highest = &highest;
    probe->origin = splashAt;
    ASSERT_TRUE(f.runUntilScene("Level_1"));
    const float values[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f};
    const double begins[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 3.5};
    ASSERT_EQ(seen.size(), 7u);
    // A value may show up to 0.12 s after its nominal time, which leaves room for frame length.
    // For example, step 3 (0.5) has to appear from 0.2 and before 0.32 after the splash began, and
    // step 7 (1.0) from 3.5 and before 3.62.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(seen[i].second, values[i], 1e-5) << "step " << i + 1;
        EXPECT_GE(seen[i].first + 1e-6, begins[i]) << "step " << i + 1 << " came early";
        EXPECT_LT(seen[i].first, begins[i] + 0.12) << "step " << i + 1 << " came late";
    }
    EXPECT_LE(highest, 1.0f + 1e-6f);
}

TEST(Boot, TheSavedLevelPicksTheScene) {
    const int levels[] = {1, 4, 5};
    for (int level : levels) {
        GameFixture f;
        f.store().setInt("Level", level);
        f.store().flush();
        // boot() reads the same "Level" key to work out which scene to wait for, so it fails if
        // the game goes to a different level than the stored one.
        EXPECT_TRUE(f.boot()) << "level " << level;
        EXPECT_EQ(f.world.activeSceneName(), "Level_" + std::to_string(level));
    }
}

TEST(Boot, ASavedLevelThatNamesNoSceneStartsAtLevel1) {
    for (int level : {0, 6, 9, -2}) {
        // boot() is no use here: with 0 stored it would wait for a scene called Level_0. The test
        // loads the first scene itself and waits for Level_1. The log capture has to exist before
        // that load, or the warning would be missed.
        GameFixture f;
        f.store().setInt("Level", level);
        f.store().setInt("Round", 2);
        f.store().flush();
        engine::LogCapture log;
        f.world.loadSceneNow(f.world.content().firstScene());
        EXPECT_TRUE(f.runUntilScene("Level_1")) << "level " << level << ": still in " << f.world.activeSceneName();
        EXPECT_EQ(testsupport::linesWith(log, "saved \"Level\" is " + std::to_string(level) + ", outside 1 to 5; playing with 1"), 1)
            << "level " << level;
        EXPECT_EQ(f.store().getInt("Round", 0), 2) << "the round stays";
    }
}

TEST(Boot, TheSavedMuteHoldsFromTheSplashOn) {
    struct Case {
        const char* what;
        int mute;  // -1: absent
        float volume;
    };
    const Case cases[] = {{"absent", -1, 1}, {"0", 0, 1}, {"1", 1, 0}, {"2", 2, 0}};
    for (const Case& c : cases) {
        GameFixture f;
        // -1 leaves the key out of the store, which is a different case from a stored 0 even
        // though both end at full volume.
        if (c.mute >= 0) f.store().setInt("Mute", c.mute);
        f.store().flush();
        // Half volume matches none of the expected results, so both the muted and the unmuted
        // cases pass only if the boot really sets the volume.
        f.world.system<engine::Audio>().setMasterVolume(0.5f);
        f.world.loadSceneNow("Boot");
        ASSERT_TRUE(f.runUntilScene("Splash")) << c.what;
        // The splash plays music already, so the switch holds from the boot's first step.
        f.step();
        EXPECT_EQ(f.world.system<engine::Audio>().masterVolume(), c.volume) << "Mute " << c.what << " at the splash";
        f.run(3.0);
        ASSERT_TRUE(f.runUntilScene("Level_1")) << c.what;
        EXPECT_EQ(f.world.system<engine::Audio>().masterVolume(), c.volume) << "Mute " << c.what;
    }
}

TEST(SceneFlow, ADelayedChangeOutlivesTheSceneThatAskedForIt) {
    GameFixture f;
    ASSERT_TRUE(f.boot());
    f.world.clock.timeScale = 2;
    const double asked = f.world.clock.time;
    // The request is made from Level_1, and that scene is replaced at once. The pending change
    // still fires because it does not depend on the scene that was active when it was requested.
    // The doubled time scale is there to show that it is reset when the change happens, not when
    // it is requested.
    GameManager::Instance->StartChangeScene(2, "Win");
    f.world.loadSceneNow("Level_2");  // the level scene goes before the delay has passed
    f.run(1.0);
    EXPECT_EQ(f.world.activeSceneName(), "Level_2");
    EXPECT_EQ(f.world.clock.timeScale, 2);
    ASSERT_TRUE(f.runUntilScene("Win", 3));
    EXPECT_GE(f.world.clock.time - asked, 2.0 - 1e-6);
    EXPECT_EQ(f.world.clock.timeScale, 1) << "a delayed change restores normal speed";
}

TEST(SceneFlow, ASecondMarkedRootRemovesItself) {
    GameFixture f;
    ASSERT_TRUE(f.boot());
    GameManager* first = GameManager::Instance.get();
    // A value that no fresh manager would hold, so the check at the end tells the original from a
    // newly made replacement.
    first->currentMoney = 1234;
    f.world.loadSceneNow("Splash");
    f.step();
    f.step();
    EXPECT_EQ(f.world.findComponents<ObjectDontDestroy>(true).size(), 1u);
    EXPECT_EQ(f.world.findComponents<GameManager>(true).size(), 1u);
    EXPECT_EQ(GameManager::Instance.get(), first);
    EXPECT_EQ(first->currentMoney, 1234) << "the first root keeps its state";
}

TEST(SceneFlow, ALevelOutsideTheSceneListStaysPut) {
    GameFixture f;
    ASSERT_TRUE(f.boot());
    GameManager::Instance->currentLevel = 7;
    engine::LogCapture log;
    // Level 7 has no scene, so the request must leave Level_1 active and name the missing scene in
    // the log.
    GameManager::Instance->LoadScenenAsync();
    f.step();
    EXPECT_EQ(f.world.activeSceneName(), "Level_1");
    bool named = false;
    for (const auto& l : log.lines()) named = named || l.find("no scene named \"Level_7\"") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(SceneFlow, WinAndLoseScreensLeadBackToALevel) {
    GameFixture f;
    ASSERT_TRUE(f.boot());
    // This reference stays usable through the scene loads below because the manager outlives them.
    GameManager& gm = *GameManager::Instance;
    gm.currentLevel = 3;
    f.world.loadSceneNow("Lose");
    f.step();
    engine::Object* lose = f.world.find("LoseScene");
    ASSERT_TRUE(lose);
    // The handler is called by name on the first component of the object, so the scene's own
    // component has to come first in its list.
    engine::ComponentRegistry::call(*lose->components()[0], "OnClickRetry");
    ASSERT_TRUE(f.runUntilScene("Level_3", 1));

    f.world.loadSceneNow("Win");
    f.step();
    gm.currentLevel = 4;
    engine::Object* win = f.world.find("WinScene");
    ASSERT_TRUE(win);
    engine::ComponentRegistry::call(*win->components()[0], "OnClickContinue");
    f.run(0.9);
    EXPECT_EQ(f.world.activeSceneName(), "Win");
    // The count-up (up to 1.3 s of flights), then 0.5 s and the 1 s delayed change.
    ASSERT_TRUE(f.runUntilScene("Level_4", 2.5));
}

TEST(Catalogue, ABadCatalogueIsAContentErrorNamingTheFile) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", R"({"data":[{"id":-1,)", "catalogue/skins.json: not a catalogue of items: not valid JSON"},
        {"a mistyped member", R"({"data":[{"id":-1,"price":"free"}]})", "catalogue/skins.json: not a catalogue of items: $.data[0].price: expected an integer"},
        {"no entry with id -1", R"({"data":[{"id":1,"name":"Ironman"}]})", "expected an entry with id -1"},
        {"an id used twice", R"({"data":[{"id":-1},{"id":4},{"id":4}]})", "$.data[2].id: the id 4 is used twice"},
    };
    for (const Case& c : cases) {
        // Declared before the world, so the folder outlives the world that reads from it. Each
        // stream below is a temporary that closes at the end of its statement, which puts the text
        // on disk before the scene is loaded.
        testsupport::TempDir content;
        std::filesystem::create_directories(content / "catalogue");
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "scenes.json") << R"({"first":"Splash","scenes":{"Splash":"scenes/Splash.json"}})";
        std::ofstream(content / "catalogue/skins.json") << c.text;
        std::ofstream(content / "scenes/Splash.json")
            << R"({"objects":[{"name":"ItemDataManager","components":[{"type":"ItemDataManager","skinData":"catalogue/skins.json"}]}]})";
        testsupport::EngineWorld world;
        world.setContent(std::make_shared<engine::Content>(content.path()));
        try {
            world.loadSceneNow("Splash");
            // Records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << " gave: " << e.what();
        }
    }
}

namespace {

// Level 2 with 4321 to spend, saved, then locked by another program as the game starts.
struct LockedAtStart {
    // Members are destroyed in reverse order: the lock is released before the fixture removes the
    // folder that holds the locked file.
    GameFixture f;
    std::optional<testsupport::ForeignLock> lock;
    engine::LogCapture log;

    LockedAtStart() {
        // The order matters. The values are flushed while the file is still free, then the lock is
        // taken, and the reopen is what makes the store meet it. The short busy wait has to be set
        // before that reopen to apply to it.
        f.store().setInt("Level", 2);
        f.store().setInt("Money", 4321);
        f.store().flush();
        lock.emplace(f.store().filePath());
        EXPECT_TRUE(lock->locked());
        f.store().setBusyWait(std::chrono::milliseconds(200), std::chrono::milliseconds(2));
        f.store().reopen();
        EXPECT_TRUE(f.store().waitingForFile());
        f.world.loadSceneNow(f.world.content().firstScene());
    }
    Splash_1* loader() {
        auto loaders = f.world.findComponents<Splash_1>();
        return loaders.empty() ? nullptr : loaders.front();
    }
};

}  // namespace

TEST(Boot, AStoreLockedAtStartIsWaitedForOnTheLoaderSayingSoThenTheSavedLevelPlays) {
    LockedAtStart s;
    // An unlocked boot reaches its level after about 3.5 s, so still being in Boot after 8 s means
    // the game is really waiting.
    s.f.run(8);
    EXPECT_EQ(s.f.world.activeSceneName(), "Boot") << "nothing starts from the defaults";
    Splash_1* loader = s.loader();
    ASSERT_TRUE(loader && loader->message && loader->playWithoutSaving);
    EXPECT_EQ(loader->message->text, Splash_1::kWaitingText);
    EXPECT_TRUE(loader->playWithoutSaving->activeInHierarchy()) << "the way out is offered";

    s.lock->release();
    ASSERT_TRUE(s.f.runUntilScene("Level_2")) << "the saved level, as soon as the store is free";
    EXPECT_EQ(GameManager::Instance->currentMoney, 4321);
    EXPECT_TRUE(s.f.store().canSave());
    EXPECT_EQ(testsupport::linesWith(s.log, "without saving"), 0);
}

TEST(Boot, PlayingWithoutSavingWhileTheStoreIsLockedLeavesItAsItWas) {
    LockedAtStart s;
    s.f.run(1);
    ASSERT_EQ(s.f.world.activeSceneName(), "Boot");
    s.f.world.system<engine::Input>().click("PlayWithoutSaving");
    ASSERT_TRUE(s.f.runUntilScene("Level_1")) << "a fresh start, as the button says";
    EXPECT_FALSE(s.f.store().canSave());
    EXPECT_EQ(testsupport::linesWith(s.log, "the player chose not to wait"), 1);
    // The lock is released before the save, so the file staying unchanged comes from the player's
    // choice and not from the lock. The reopen then reads what is really on disk: level 2 and
    // 4321, without the 50 just earned.
    s.lock->release();
    GameManager::Instance->GetMoney(50);
    GameManager::Instance->SaveInfo();
    s.f.store().reopen();
    EXPECT_EQ(s.f.store().getInt("Level", 0), 2) << "the saved progress is untouched";
    EXPECT_EQ(s.f.store().getInt("Money", 0), 4321);
}
