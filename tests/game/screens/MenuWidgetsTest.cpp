/*
 * Tests the small components of the menus one by one, from the rating popup and the debug level
 * pickers to canvas scaling and the blinking hint. Most tests build a MenuFixture, add the
 * component to a bare object, set its references, then call its handler or step the world and read
 * the result from the store, the browser's requests or the component. References are set before
 * the first step or activation, when the component starts to use them. One picker test boots the
 * shipped game instead, because it checks what the scene itself puts in the lists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/services/Browser.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/screens/DropDownLevel.h"
#include "game/screens/NextLevelButton.h"
#include "game/screens/PolicyButton.h"
#include "game/screens/RateButton.h"
#include "game/screens/RatingPopup.h"
#include "game/screens/RestartButton.h"
#include "game/screens/RotateObject.h"
#include "game/screens/ScaleCanvas.h"
#include "game/screens/SelectLevel.h"
#include "game/screens/SetPhysicsLayersMatrix.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/ToogleSound.h"
#include "game/screens/TutItem.h"
#include "game/screens/lblDay.h"
#include "support/TempDir.h"
#include "tests/game/core/GameFixture.h"
#include "support/EngineWorld.h"

namespace {

// A content folder of five empty level scenes, a store in its own folder, the shipped
// deployment settings and a dormant game manager on a persistent root.
struct MenuFixture {
    // Members are destroyed in reverse order, so the folder outlives the world that reads scenes
    // from it.
    testsupport::TempDir content;
    testsupport::EngineWorld world{11, testsupport::shippedDeployment()};
    GameManager* game = nullptr;

    // The data folder belongs to the test, so two fixtures in turn can open the same store, as a
    // restart would.
    explicit MenuFixture(const std::filesystem::path& dataDir) {
        std::filesystem::create_directories(content / "scenes");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the content is read from it.
        std::ofstream(content / "scenes.json") << R"({"first": "Level_1", "scenes": {"Level_1": "scenes/Level_1.json",
            "Level_2": "scenes/Level_2.json", "Level_3": "scenes/Level_3.json", "Level_4": "scenes/Level_4.json",
            "Level_5": "scenes/Level_5.json"}})";
        for (int n = 1; n <= 5; ++n)
            std::ofstream(content / ("scenes/Level_" + std::to_string(n) + ".json")) << R"({"objects": []})";
        world.setContent(std::make_shared<engine::Content>(content.path()));
        store().open(dataDir);
        engine::Object& keep = world.createObject("Keep");
        // Without this the scene load at the end of the constructor would take the manager away
        // and leave game dangling.
        world.dontDestroyOnLoad(keep);
        game = keep.addComponent<GameManager>();
        // Disabled before the first step, the manager serves as a holder of the level and round
        // that the components read.
        game->setEnabled(false);
        game->currentLevel = 1;
        // This form switches scenes at once, whereas the loads that the buttons ask for are
        // checked after a step.
        world.loadSceneNow("Level_1");
    }

    engine::SettingsStore& store() { return world.system<engine::SettingsStore>(); }
    engine::Browser& browser() { return world.system<engine::Browser>(); }
    const engine::DeploymentSettings& deployment() { return world.system<engine::DeploymentSettings>(); }
    void step() { world.step(); }
    void run(double seconds) { world.run(seconds); }
    // The world owns the new object, so the returned reference is good until a scene load removes
    // it.
    template <class T>
    T& add(const std::string& name) {
        return *world.createObject(name).addComponent<T>();
    }
};

// Plain pointers into the fixture's world; they must not be used after the fixture or its scene is
// gone.
struct Popup {
    RatingPopup* popup;
    engine::Object* root;
    std::vector<engine::Object*> stars;
    engine::Object* rateMe;
    engine::Object* thank;
};

// Builds the popup under a root that is switched off and activates it last, so the component wakes
// with its stars, images and root in place. With a rating already in the store it hides again
// during that activation, so the caller may get back an inactive root.
Popup makePopup(MenuFixture& f) {
    Popup p{};
    p.root = &f.world.createObject("RatingRoot");
    p.root->setActive(false);
    for (int i = 0; i < 5; ++i) {
        p.stars.push_back(&f.world.createObject("Star" + std::to_string(i), p.root));
        // An unlit star is an inactive object, which is what litStars relies on.
        p.stars.back()->setActive(false);
    }
    p.rateMe = &f.world.createObject("RateMe", p.root);
    p.thank = &f.world.createObject("Thank", p.root);
    p.thank->setActive(false);
    p.popup = p.root->addComponent<RatingPopup>();
    for (auto* s : p.stars) p.popup->stars.emplace_back(s);
    p.popup->root = p.root;
    p.popup->imageRateMe = p.rateMe->addComponent<engine::ui::Image>();
    p.popup->imageThank = p.thank->addComponent<engine::ui::Image>();
    p.root->setActive(true);
    return p;
}

int litStars(const Popup& p) {
    int n = 0;
    // Each star's own flag adds 0 or 1, so the count holds even when the root is hidden.
    for (auto* s : p.stars) n += s->activeSelf();
    return n;
}

TEST(RatingPopup, StarsAreRememberedAndOnlyGoodRatingsOpenTheStore) {
    struct Case {
        int stars;
        bool storePage;
    };
    // The cases 3 and 4 sit on either side of the border for opening the store page.
    const Case cases[] = {{1, false}, {3, false}, {4, true}, {5, true}};
    for (const Case& c : cases) {
        // Each case needs its own folder, because a rating saved by the one before would hide the
        // popup at once.
        testsupport::TempDir data;
        MenuFixture f(data.path());
        Popup p = makePopup(f);
        p.popup->OnClickStar(c.stars);
        EXPECT_EQ(litStars(p), c.stars) << c.stars << " stars";
        EXPECT_EQ(f.store().getString("Rated"), "Rated");
        // No pending writes means the rating has been flushed, so it is kept even if the game ends
        // while the thanks are showing.
        EXPECT_FALSE(f.store().hasPendingWrites()) << "saved at once";
        EXPECT_FALSE(p.rateMe->activeSelf());
        EXPECT_TRUE(p.thank->activeSelf());
        const std::vector<std::string> expected =
            c.storePage ? std::vector<std::string>{f.deployment().storeUrl} : std::vector<std::string>{};
        EXPECT_EQ(f.browser().requested(), expected) << c.stars << " stars";
        // The two waits, to 0.45 s and 0.55 s, enclose the half second after which the popup
        // closes.
        f.run(0.45);
        EXPECT_TRUE(p.root->activeSelf()) << "the thanks stay for half a second";
        f.run(0.1);
        EXPECT_FALSE(p.root->activeSelf()) << c.stars << " stars";
    }
}

TEST(RatingPopup, OnceRatedItHidesTheMomentItIsShown) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    // The rating has to be stored before the popup is built, since makePopup activates it and that
    // is when it looks.
    f.store().setString("Rated", "Rated");
    Popup p = makePopup(f);
    EXPECT_FALSE(p.root->activeSelf());
}

TEST(OutsidePages, RateOpensTheStoreAndPolicyThePrivacyPageOnly) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    // The policy button goes first, so the missing key afterwards proves that opening the privacy
    // page does not count as rating.
    f.add<PolicyButton>("Policy").OnClick();
    EXPECT_EQ(f.browser().requested(), std::vector<std::string>{f.deployment().privacyUrl});
    EXPECT_FALSE(f.store().hasKey("Rated"));
    f.add<RateButton>("Rate").OnClick();
    // The list of requests keeps growing, so it holds both pages in the order they were asked for.
    EXPECT_EQ(f.browser().requested(), (std::vector<std::string>{f.deployment().privacyUrl, f.deployment().storeUrl}));
    EXPECT_EQ(f.store().getString("Rated"), "Rated");
    // Each request is in the events log; nothing is started without a window.
    EXPECT_EQ(f.world.system<engine::EventsLog>().find("browser", "open").size(), 2u);
    EXPECT_FALSE(f.browser().canSpawn());
}

TEST(OutsidePages, OnlyWebAddressesAreHandedToTheOpener) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Accepted addresses start with http or https and hold no space. A file path, a text that
    // looks like a command option and an empty text are refused.
    const Case cases[] = {{"https://example.com/store/apps/details?id=com.x", true},
                          {"http://example.com/privacy.txt", true},
                          {"file:///etc/passwd", false},
                          {"https://example.com/a b", false},
                          {"--help", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(engine::Browser::isWebAddress(c.url), c.ok) << c.url;
}

TEST(ToogleSound, MutingIsSavedAndTheNextStartShowsIt) {
    // The folder is declared outside the inner block, so it outlives the first fixture. The block
    // ends that world before the second one opens the same store, which stands in for a restart.
    testsupport::TempDir data;
    {
        MenuFixture f(data.path());
        engine::Object& o = f.world.createObject("Sound");
        auto* toggle = o.addComponent<engine::ui::Toggle>();
        auto* sound = o.addComponent<ToogleSound>();
        // The switch works in reverse: toggle on means sound off, hence Mute 1 and a master volume
        // of 0.
        sound->toggleOff = toggle;
        // The component starts during this step, so the step has to come before the toggle is
        // flipped.
        f.step();
        EXPECT_FALSE(toggle->isOn) << "sound on by default";
        toggle->setIsOn(true);  // the player switches sound off
        EXPECT_EQ(f.store().getInt("Mute", -1), 1);
        EXPECT_EQ(f.world.system<engine::Audio>().masterVolume(), 0);
        EXPECT_FALSE(f.store().hasPendingWrites());
    }
    MenuFixture f(data.path());
    engine::Object& o = f.world.createObject("Sound");
    auto* toggle = o.addComponent<engine::ui::Toggle>();
    o.addComponent<ToogleSound>()->toggleOff = toggle;
    f.step();
    EXPECT_TRUE(toggle->isOn) << "Mute survives a restart";
    toggle->setIsOn(false);
    // Turning sound on again writes 0 and does not remove the key.
    EXPECT_EQ(f.store().getInt("Mute", -1), 0);
    EXPECT_EQ(f.world.system<engine::Audio>().masterVolume(), 1);
}

TEST(LevelLabel, CountsLevelsAcrossRounds) {
    struct Case {
        int level, round;
        const char* text;
    };
    // The number is round times 5 plus level: level 1 of round 2 gives 11, and level 2 of round 1
    // gives 7. The last case, 2147483647 times 5 plus 3, does not fit in 32 bits, so the sum has
    // to be made in a wider type.
    const Case cases[] = {{1, 0, "关卡 1"}, {1, 2, "关卡 11"}, {2, 1, "关卡 7"}, {5, 0, "关卡 5"},
                          {3, INT_MAX, "关卡 10737418238"}};
    for (const Case& c : cases) {
        testsupport::TempDir data;
        MenuFixture f(data.path());
        f.game->currentLevel = c.level;
        f.game->currentRound = c.round;
        engine::Object& o = f.world.createObject("Level");
        auto* text = o.addComponent<engine::ui::Text>();
        o.addComponent<lblDay>()->text = text;
        f.step();
        EXPECT_EQ(text->text, c.text) << "level " << c.level << " round " << c.round;
    }
}

TEST(LevelPickers, AChoiceLoadsThatLevelAndTheFirstEntryDoesNothing) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    engine::Object& o = f.world.createObject("Debug");
    auto* level = f.world.createObject("PickLevel", &o).addComponent<engine::ui::Dropdown>();
    auto* round = f.world.createObject("PickRound", &o).addComponent<engine::ui::Dropdown>();
    // The lists begin with a heading, as a scene would give them. SelectLevel adds five options
    // after it, which makes six and puts option n at index n.
    level->options = {"Level"};
    round->options = {"Round"};
    auto* select = o.addComponent<SelectLevel>();
    // The pickers' panel outlives the level loads it makes, like the persistent debug panel.
    f.world.dontDestroyOnLoad(o);
    select->dropdownLevel = level;
    select->dropdownLoop = round;
    f.step();
    ASSERT_EQ(level->options.size(), 6u);
    EXPECT_EQ(level->options[3], "Level 3");
    EXPECT_EQ(round->options[3], "Round 3");

    // The count of loads is compared because a reload of the same scene leaves its name unchanged.
    const long long loads = f.world.sceneLoadCount();
    select->OnDropDownLoopSelect(0);
    select->OnDropDownLevelSelect(0);
    f.step();
    EXPECT_EQ(f.world.sceneLoadCount(), loads) << "index 0 changes nothing";
    EXPECT_EQ(f.game->currentRound, 0);

    // Rounds are stored from 0, so picking Round 3 gives 2. The pick also reloads the current
    // level, which shows in the count alone.
    select->OnDropDownLoopSelect(3);
    f.step();
    EXPECT_EQ(f.game->currentRound, 2);
    EXPECT_EQ(f.world.activeSceneName(), "Level_1");
    EXPECT_EQ(f.world.sceneLoadCount(), loads + 1);
    select->OnDropDownLevelSelect(4);
    f.step();
    EXPECT_EQ(f.world.activeSceneName(), "Level_4");
    EXPECT_FALSE(f.store().hasKey("Level")) << "the pickers save nothing";
}

// The shipped debug panel: whatever first entries the scene gives the lists, the option
// for level or round n must sit at index n, or every pick is off by one.
TEST(LevelPickers, TheSplashPanelsPickersPutOptionNAtIndexN) {
    GameFixture f;
    // The setting has to be in the store before the panel is shown, since the pickers stay hidden
    // without it.
    f.store().setInt("Debug", 1);
    ASSERT_TRUE(f.boot());
    ASSERT_TRUE(SettingsPanel::Instance);
    SettingsPanel::Instance->Show();
    f.step();
    // The first entry may hold anything, so it is counted but not compared. The size is checked
    // before the loop, which keeps each index within the list.
    const auto optionsAtTheirIndex = [](const engine::ui::Dropdown* d, const std::string& word, int count) {
        if (!d || int(d->options.size()) != count + 1) return false;
        for (int n = 1; n <= count; ++n)
            if (d->options[size_t(n)] != word + " " + std::to_string(n)) return false;
        return true;
    };
    const auto selects = f.world.findComponents<SelectLevel>();
    const auto pickers = f.world.findComponents<DropDownLevel>();
    // These assertions stop the test before the first elements are used, should either list be
    // empty.
    ASSERT_EQ(selects.size(), 1u);
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_TRUE(optionsAtTheirIndex(selects[0]->dropdownLevel.get(), "Level", 5));
    EXPECT_TRUE(optionsAtTheirIndex(selects[0]->dropdownLoop.get(), "Round", 5));
    EXPECT_TRUE(optionsAtTheirIndex(pickers[0]->mDropdownLevel.get(), "Level", 5));
    // This picker offers twenty rounds, while SelectLevel offers five.
    EXPECT_TRUE(optionsAtTheirIndex(pickers[0]->mDropdownRound.get(), "Round", 20));
}

TEST(LevelPickers, TheDropDownPickerHasABlankEntryAndTwentyRounds) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    engine::Object& o = f.world.createObject("Debug");
    auto* level = f.world.createObject("PickLevel", &o).addComponent<engine::ui::Dropdown>();
    auto* round = f.world.createObject("PickRound", &o).addComponent<engine::ui::Dropdown>();
    auto* picker = o.addComponent<DropDownLevel>();
    picker->mDropdownLevel = level;
    picker->mDropdownRound = round;
    // No heading is given here, unlike for SelectLevel: this picker supplies the blank entry at
    // index 0 itself.
    f.step();
    ASSERT_EQ(level->options.size(), 6u);
    ASSERT_EQ(round->options.size(), 21u);
    EXPECT_EQ(level->options[0], " ");
    EXPECT_EQ(round->options[20], "Round 20");
    picker->OnClickOpRound(0);
    f.step();
    EXPECT_EQ(f.game->currentRound, 0);
    // Both picks come before the step, because the picker is part of the scene and goes with it
    // when the load is carried out. Round 3 is stored as 2, and the level picked last decides
    // which scene opens.
    picker->OnClickOpRound(3);
    picker->OnClickOpLevel(2);
    f.step();
    EXPECT_EQ(f.game->currentRound, 2);
    EXPECT_EQ(f.world.activeSceneName(), "Level_2");
}

TEST(SceneButtons, RestartReloadsTheSceneAndNextLevelGoesToTheCurrentLevel) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    // The scene is set to level 3 while the manager still says level 1, so the test can tell a
    // restart of the open scene from a jump to the current level.
    f.world.loadSceneNow("Level_3");
    const long long loads = f.world.sceneLoadCount();
    f.add<RestartButton>("Restart").OnClick();
    f.step();
    EXPECT_EQ(f.world.activeSceneName(), "Level_3");
    EXPECT_EQ(f.world.sceneLoadCount(), loads + 1);
    f.game->currentLevel = 5;
    // This button is created after the restart, since the reload removed the objects of the scene
    // before it.
    f.add<NextLevelButton>("Next").OnClick();
    f.step();
    EXPECT_EQ(f.world.activeSceneName(), "Level_5");
}

TEST(SettingsPanel, TheLevelPickersNeedTheDebugSetting) {
    for (int debug : {0, 1}) {
        testsupport::TempDir data;
        MenuFixture f(data.path());
        // In the first round the key is left out altogether, so the pickers must be hidden without
        // any setting.
        if (debug) f.store().setInt("Debug", 1);
        engine::Object& o = f.world.createObject("Settings");
        engine::Object& root = f.world.createObject("Root", &o);
        engine::Object& pickers = f.world.createObject("Pickers", &root);
        root.setActive(false);
        auto* panel = o.addComponent<SettingsPanel>();
        panel->root = &root;
        panel->debugPanel = &pickers;
        // Show both opens the root and decides on the pickers, so it needs both references set
        // beforehand.
        panel->Show();
        EXPECT_TRUE(root.activeSelf());
        EXPECT_EQ(pickers.activeSelf(), debug == 1) << "Debug " << debug;
        panel->Hide();
        EXPECT_FALSE(root.activeSelf());
    }
}

TEST(ScaleCanvas, ElongatedScreensMatchTheShortSide) {
    struct Case {
        engine::Vec2 ratio, screen;
        float match;
    };
    // The screen's long side over its short side is compared with the same quotient of the
    // reference. 2340 by 1080 is about 2.17, above the 1.78 of 16:9, so the factor changes; 2048
    // by 1536 is about 1.33, so it stays. A landscape reference then gives 1 and a portrait one 0,
    // while a square one changes nothing.
    const Case cases[] = {
        {{16, 9}, {1080, 2340}, 1},     // taller than 16:9
        {{16, 9}, {1080, 1920}, 0.5f},  // exactly 16:9: the scene's factor stays
        {{16, 9}, {1536, 2048}, 0.5f},  // squarer than the reference
        {{16, 9}, {2340, 1080}, 1},     // landscape, same rule
        {{9, 16}, {1080, 2340}, 0},
        {{9, 16}, {1536, 2048}, 0.5f},
        {{1, 1}, {1080, 2340}, 0.5f},
    };
    for (const Case& c : cases) {
        testsupport::TempDir data;
        MenuFixture f(data.path());
        // The size must be set before the canvas is activated, because the factor is worked out
        // then and no step follows.
        f.world.system<engine::Screen>().size = c.screen;
        engine::Object& o = f.world.createObject("Canvas");
        o.setActive(false);
        auto* scaler = o.addComponent<engine::ui::CanvasScaler>();
        // The starting value of 0.5 differs from both 0 and 1, so an untouched factor can be told
        // from a changed one.
        scaler->matchWidthOrHeight = 0.5f;
        o.addComponent<ScaleCanvas>()->baseAspectRatio = c.ratio;
        o.setActive(true);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match)
            << c.ratio.x << ":" << c.ratio.y << " on " << c.screen.x << "x" << c.screen.y;
    }
}

TEST(RotateObject, TurnsAboutItsOwnAxes) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    engine::Object& o = f.world.createObject("Stand");
    // The roll moves the object's own y axis away from its parent's; without it, turning about
    // either axis would give the same result.
    o.setLocalEuler({0, 0, 90});
    // 45 degrees a second for the two seconds below makes a quarter turn, the 90 in the expected
    // rotation.
    o.addComponent<RotateObject>()->rotateSpeed = {0, 45, 0};
    f.run(2.0);
    // About its own (rolled) y axis: the result is the roll followed by a local turn.
    const engine::Quat expected = engine::euler({0, 0, 90}) * engine::euler({0, 90, 0});
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(o.localRotation(), expected)), 1, 1e-3);
}

TEST(TutItem, HoldingPostponesTheBlinkAndAnIdleObjectBlinksThreeTimes) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    engine::Object& o = f.world.createObject("Hint");
    auto* mesh = o.addComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>(engine::Vec4{0.2f, 0.4f, 0.9f, 1});
    mesh->setSharedMaterial(shared);
    auto* hint = o.addComponent<TutItem>();
    hint->meshRender = mesh;
    hint->colorBlink = {1, 0, 0, 1};
    hint->timeBlink = 5;
    // The private copy of the material is made by the end of this step, so mat must not be used
    // earlier.
    f.step();
    ASSERT_TRUE(hint->mat);
    EXPECT_NE(hint->mat.get(), shared.get()) << "a private copy";

    const engine::Vec4 rest{0.2f, 0.4f, 0.9f, 1}, blink{1, 0, 0, 1};
    auto& input = f.world.system<engine::Input>();
    input.press({100, 100});
    // Twelve seconds is more than twice the waiting time, so a countdown that ran on while held
    // would have blinked by now.
    f.run(12);
    EXPECT_EQ(hint->mat->color(), rest) << "held: no blink";
    EXPECT_FLOAT_EQ(hint->timeBlink, 5);
    input.release();
    // Stopping 0.1 s short of the five seconds shows that the wait began anew at the release.
    f.run(4.9);
    EXPECT_EQ(hint->mat->color(), rest) << "a fresh 5 s after lifting";
    int blinks = 0;
    bool wasBlink = false;
    // Eight seconds at 60 frames each. The first blink comes about 0.1 s in and its group of three
    // is over well before frame 120; the second group starts near 6.3 s and ends near 7.5 s, so
    // the loop sees six.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        f.step();
        const bool isBlink = hint->mat->color() == blink;
        // A blink spans several frames, so only the change from rest to the blink colour is
        // counted.
        if (isBlink && !wasBlink) ++blinks;
        wasBlink = isBlink;
        if (frame == 60 * 2) {
            EXPECT_EQ(blinks, 3) << "three blinks in 1.2 s";
        }
    }
    EXPECT_EQ(blinks, 6) << "then again 6.2 s after the first";
    // Other objects may use the shared material, so the colour must change on the private copy
    // alone.
    EXPECT_EQ(shared->color(), rest) << "the shared material never blinks";
}

TEST(SetPhysicsLayersMatrix, LayerTwoIgnoresItself) {
    testsupport::TempDir data;
    MenuFixture f(data.path());
    // No step follows, so the rule has to be in force as soon as the component is added. The two
    // pairs with layer 0 show that other collisions stay on.
    f.add<SetPhysicsLayersMatrix>("Physics");
    auto& physics = f.world.system<engine::PhysicsWorld>();
    EXPECT_TRUE(physics.getIgnoreLayerCollision(2, 2));
    EXPECT_FALSE(physics.getIgnoreLayerCollision(2, 0));
    EXPECT_FALSE(physics.getIgnoreLayerCollision(0, 0));
}

}  // namespace
