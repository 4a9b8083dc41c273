/*
 * Checks what the player sees of a heist level: the target slots with icon, count and tick, the
 * choice between target panel and mission title, and the buttons. Tests add slots and targets to a
 * HeistFixture before the first step, because that step runs the scene start that copies targets
 * into slots. Afterwards they call the level manager or the display directly and read the widgets
 * back. Slots can also be driven alone through Init and SetDone, with no scene start.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/heist/HeistFixture.h"

namespace {

// What a slot shows: its number ("" when the label is off) or the tick.
std::string shown(const ItemUIState& slot) {
    // The tick is asked first, so a finished slot reads "tick" whatever text its label still
    // holds.
    if (slot.checkedObject->activeSelf()) return "tick";
    return slot.lblNum->enabled() ? slot.lblNum->text : "";
}

TEST(LevelDisplay, SlotCountsDownToTheTick) {
    struct Case {
        int numNeed;
        // Needs numNeed + 1 strings: index 0 is the start and index i + 1 follows report i, so a
        // shorter list would be read past its end.
        std::vector<std::string> shows;  // at the start, then after each report
    };
    const Case cases[] = {{1, {"", "tick"}}, {3, {"3", "2", "1", "tick"}}, {2, {"2", "1", "tick"}}};
    for (const Case& c : cases) {
        HeistFixture f;
        ItemUIState* slot = f.addSlot();
        std::vector<MissionItem*> items;
        // One item is made per needed report. With fewer, the entry's item list would run empty
        // and the entry would leave before its count reached zero.
        for (int i = 0; i < c.numNeed; ++i) items.push_back(f.addItem("Gem"));
        f.addTarget("Gem", c.numNeed, items);
        f.step();  // scene start fills the slot

        ASSERT_TRUE(slot->object().activeSelf()) << "numNeed " << c.numNeed;
        EXPECT_TRUE(slot->icon->sprite) << "the Gem icon";
        EXPECT_EQ(slot->icon->sprite.name, "Gem");
        EXPECT_EQ(shown(*slot), c.shows[0]) << "numNeed " << c.numNeed << " at the start";
        // Opened anew for each case and after the scene start, so the count below covers this
        // case's reports alone.
        engine::LogCapture log;
        for (size_t i = 0; i < items.size(); ++i) {
            f.level->MissionDone(*items[i]);
            EXPECT_EQ(shown(*slot), c.shows[i + 1]) << "numNeed " << c.numNeed << " after report " << i + 1;
        }
        // Three reports still give a single line with the icon's name, because only the report
        // that finishes the slot writes it.
        EXPECT_EQ(log.count("AAAAAAAAAAAA:Gem"), 1) << "numNeed " << c.numNeed;
        EXPECT_EQ(f.gm->gameState, GameState::GameOver) << "the last entry done wins";
    }
}

TEST(LevelDisplay, SlotWithoutAnIconInTheAtlasShowsNoneAndLogsAnEmptyName) {
    HeistFixture f;
    ItemUIState* slot = f.addSlot();
    slot->Init("Spoon", 1);
    EXPECT_FALSE(slot->icon->sprite);
    engine::LogCapture log;
    // Zero left means done, so the slot goes straight to the tick without any countdown before it.
    slot->SetDone(0);
    EXPECT_TRUE(log.contains("AAAAAAAAAAAA:"));
    EXPECT_TRUE(slot->checkedObject->activeSelf());
}

// Init has to write the label's enabled state both ways: a count of 1 turns it off, and the later
// count of 4 must turn it on again, or a reused slot would hide its number.
TEST(LevelDisplay, ALabelTurnedOffForOneItemComesBackForMore) {
    HeistFixture f;
    ItemUIState* slot = f.addSlot();
    slot->Init("Gem", 1);
    EXPECT_FALSE(slot->lblNum->enabled());
    slot->Init("Gold", 4);
    EXPECT_TRUE(slot->lblNum->enabled());
    EXPECT_EQ(slot->lblNum->text, "4");
    EXPECT_EQ(slot->icon->sprite.name, "Gold");
}

TEST(LevelDisplay, KindOfLevelPicksTargetPanelOrMissionTitle) {
    struct Case {
        const char* what;
        bool withLevel;
        TypeGame type;
        bool panel, title;
    };
    // Only a Thief level with a level manager shows the panel. In the first row the type has no
    // effect, since the fixture stores it only on a level manager.
    const Case cases[] = {{"runner level (no level manager)", false, TypeGame::Thief, false, true},
                          {"Thief", true, TypeGame::Thief, true, false},
                          {"Poke", true, TypeGame::Poke, false, true},
                          {"Run", true, TypeGame::Run, false, true}};
    for (const Case& c : cases) {
        HeistFixture f(c.type, c.withLevel);
        f.panel->setActive(!c.panel);  // the opposite of what start should leave
        f.step();
        EXPECT_EQ(f.panel->activeSelf(), c.panel) << c.what;
        EXPECT_EQ(f.title->object().activeSelf(), c.title) << c.what;
    }
}

TEST(LevelDisplay, MissionTitleShowsTheChosenVariant) {
    HeistFixture f(TypeGame::Poke);
    f.level->listCondition.resize(2);
    f.level->listCondition[0].nameCondition = "Poke the guard";
    f.level->listCondition[1].nameCondition = "Poke them all";
    // Set before the step because start derives the variant from the round; round 1 takes the
    // second of the two conditions.
    f.gm->currentRound = 1;
    f.step();
    EXPECT_EQ(f.title->text, "Poke them all");
}

TEST(LevelDisplay, PlayButtonStartsTheLevelAndGoes) {
    HeistFixture f;
    ItemUIState* slot = f.addSlot();
    f.addTarget("Gem", 1, {f.addItem("Gem")});
    f.step();
    // Closed again after start, so that only the click can account for the open panel below.
    f.panel->setActive(false);
    f.gm->gameState = GameState::GameOver;  // what the previous level left

    f.gui->OnClickStartGame();
    EXPECT_EQ(f.gm->gameState, GameState::Running) << "no hand: play starts at once";
    EXPECT_FALSE(f.play->activeSelf());
    EXPECT_TRUE(f.panel->activeSelf()) << "the panel two levels above the first slot";
    // True only if the slot and all its parents are active, so it covers the row between slot and
    // panel too.
    EXPECT_TRUE(slot->object().activeInHierarchy());
}

TEST(LevelDisplay, PlayButtonWithoutALevelManagerOnlyGoes) {
    HeistFixture f(TypeGame::Thief, false);
    f.step();
    f.gui->OnClickStartGame();
    EXPECT_FALSE(f.play->activeSelf());
    EXPECT_FALSE(f.panel->activeSelf()) << "a runner level never shows the target panel";
    // Only the level manager would move the state on to Running; without one the click just hides
    // the play button.
    EXPECT_EQ(f.gm->gameState, GameState::Start);
}

TEST(LevelDisplay, HideButtonMovesSettingsAndShopTogetherOnlyWithASettingsButton) {
    for (bool withSettings : {true, false}) {
        HeistFixture f;
        engine::Object& shop = f.world.createObject("Shop");
        engine::Object& settings = f.world.createObject("Settings");
        f.gui->buttonShop = &shop;
        // The settings object exists in both passes but is handed to the display in one. Without
        // it HideButton leaves the shop alone as well.
        if (withSettings) f.gui->buttonSetting = &settings;
        f.gui->HideButton(false);
        EXPECT_EQ(shop.activeSelf(), !withSettings) << (withSettings ? "with" : "without") << " settings button";
        EXPECT_EQ(settings.activeSelf(), !withSettings);
        // Puts the shop in the state HideButton(true) would change. With settings it comes back to
        // active; without, it stays off.
        shop.setActive(false);
        f.gui->HideButton(true);
        EXPECT_EQ(shop.activeSelf(), withSettings) << (withSettings ? "with" : "without") << " settings button";
    }
}

TEST(LevelDisplay, EndOfLevelHidesTheRetryButtonOnly) {
    HeistFixture f;
    f.step();
    f.level->Lose();
    EXPECT_FALSE(f.retry->activeSelf());
    EXPECT_TRUE(f.play->activeSelf());
}

TEST(LevelDisplay, ASecondDisplayRemovesItselfAndTheFirstStays) {
    HeistFixture f;
    engine::Object& other = f.world.createObject("HUD2");
    other.addComponent<GUIManager>();
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // show.
    const engine::Ref<engine::Object> otherRef(&other);
    f.step();
    EXPECT_FALSE(otherRef) << "the second display's object is gone";
    EXPECT_EQ(GUIManager::Instance.get(), f.gui);
    f.world.destroy(f.gui->object());
    f.step();
    EXPECT_FALSE(GUIManager::Instance);
}

}  // namespace
