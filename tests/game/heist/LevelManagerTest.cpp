/*
 * Drives a level manager through its whole life: choosing a mission variant, filling the display,
 * counting delivered items and deciding the level. The fixture holds the level object inactive
 * while a test sets it up; begin() hands over the conditions, activates it and runs one step,
 * after which the test calls the manager directly. Results are read from the game manager's state,
 * the log, the analytics events, the reopened store and the active scene. Several tests go through
 * a table of cases and build a new fixture for each, so no state carries over.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"
#include "game/core/GameManager.h"
#include "game/hand/PlayerControl.h"
#include "game/heist/LevelManager.h"
#include "game/level/GUIManager.h"
#include "game/services/FireBaseManager.h"
#include "tests/game/core/GameFixture.h"

namespace {

// A heist level built in code under a game manager that survives scene changes (its
// boot is off), with an analytics wrapper whose events the tests read.
struct LevelFixture : GameFixture {
    GameManager* gm = nullptr;
    LevelManager* level = nullptr;
    std::vector<MissionItem*> items;
    std::vector<ItemUIState*> slots;

    LevelFixture() {
        engine::Object& root = world.createObject("DontDestroy");
        world.dontDestroyOnLoad(root);
        gm = world.createObject("GameManager", &root).addComponent<GameManager>();
        gm->setEnabled(false);
        // Loaded before a test sets its own level, round and money, so those later values are the
        // ones that stand.
        gm->LoadData();
        world.createObject("FireBaseManager", &root).addComponent<FireBaseManager>();
        // Collection is switched on so that the win and lose events can be read back through
        // analytics().
        world.system<engine::AnalyticsClient>().setAnalyticsCollectionEnabled(true);
        engine::Object& lm = world.createObject("LevelManager");
        lm.setActive(false);  // filled in before its scene start
        level = lm.addComponent<LevelManager>();
    }
    MissionItem& item(const std::string& name) {
        auto* m = world.createObject(name).addComponent<MissionItem>();
        m->nameItem = name;
        items.push_back(m);
        return *m;
    }
    // `numNeed` and the length of `list` are independent: a test may ask for more items than it
    // lists, or for fewer.
    MissionItemData entry(const std::string& name, int numNeed, std::vector<MissionItem*> list) {
        MissionItemData d;
        d.nameItem = name;
        d.numNeed = numNeed;
        for (auto* m : list) d.listItem.push_back(m);
        return d;
    }
    // Slots under a panel under a panel holder, as the display has them.
    void addSlots(int n) {
        engine::Object& holder = world.createObject("TargetPanel");
        holder.setActive(false);
        engine::Object& row = world.createObject("Row", &holder);
        for (int i = 0; i < n; ++i) {
            engine::Object& s = world.createObject("Slot" + std::to_string(i), &row);
            engine::Object& num = world.createObject("Num", &s);
            auto* label = num.addComponent<engine::ui::Text>();
            engine::Object& tick = world.createObject("Tick", &s);
            tick.setActive(false);
            auto* slot = s.addComponent<ItemUIState>();
            slot->lblNum = label;
            slot->checkedObject = &tick;
            s.setActive(false);
            slots.push_back(slot);
            level->listItemUIState.push_back(slot);
        }
    }
    // Anything the scene start reads, such as the round, `maxLoop`, environments and slots, must
    // be set before this call. The conditions are moved into the level first and only then is it
    // activated. `currentCondition` points into that list, so the list must not be resized
    // afterwards.
    void begin(std::vector<Condition> conditions) {
        level->listCondition = std::move(conditions);
        level->object().setActive(true);
        step();
    }
    // Returns the `Level` value of each event with this name, so the size of the result also tells
    // how often it was sent.
    std::vector<std::string> analytics(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& e : events().find("analytics", event)) out.push_back(e["params"]["Level"].get<std::string>());
        return out;
    }
    int logLines(const engine::LogCapture& log, const std::string& line) { return log.count(line); }
};

Condition condition(std::string title, std::vector<MissionItemData> entries) {
    Condition c;
    c.nameCondition = std::move(title);
    c.listTargetItem = std::move(entries);
    return c;
}

}  // namespace

TEST(LevelManagerVariant, IndexFromRoundAndMaxLoop) {
    struct Case {
        int maxLoop, round, variant;
    };
    // The results follow the C++ remainder, whose sign is that of the round: 4 % 3 is 1, 4 % -3 is
    // also 1, and 5 % -1 is 0. A `maxLoop` of 0 cannot divide, and there the round itself is the
    // index, so round 2 gives 2.
    const Case cases[] = {{3, 4, 1}, {-1, 0, 0}, {-1, 5, 0}, {0, 2, 2}, {2, 3, 1}, {-3, 4, 1}, {1, 9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::VariantIndex(c.round, c.maxLoop), c.variant) << "maxLoop " << c.maxLoop << ", round " << c.round;
}

TEST(LevelManagerVariant, SceneStartPicksMissionEnvironmentTitleAndDoor) {
    LevelFixture f;
    // Round 4 with a loop of 3 gives index 1, so mission B and the second environment are expected
    // below. An index other than 0 also shows that the first entry is not simply taken by default.
    f.gm->currentRound = 4;
    f.level->maxLoop = 3;
    std::vector<engine::Object*> envs;
    for (int i = 0; i < 3; ++i) {
        engine::Object& e = f.world.createObject("Env" + std::to_string(i));
        // All environments start hidden, so the active one must have been switched on by the
        // level.
        e.setActive(false);
        envs.push_back(&e);
        f.level->listEnviroment.push_back(&e);
    }
    engine::Object& door = f.world.createObject("Door", envs[1]);
    engine::Object& hud = f.world.createObject("GUIManager");
    auto* gui = hud.addComponent<GUIManager>();
    gui->titleGame = f.world.createObject("Title", &hud).addComponent<engine::ui::Text>();
    f.begin({condition("A", {}), condition("B", {}), condition("C", {})});

    // Compares addresses: the current condition is the list's own element, not a copy, so progress
    // is written into the list.
    EXPECT_EQ(f.level->currentCondition, &f.level->listCondition[1]);
    EXPECT_FALSE(envs[0]->activeSelf());
    EXPECT_TRUE(envs[1]->activeSelf());
    EXPECT_FALSE(envs[2]->activeSelf());
    EXPECT_EQ(gui->titleGame->text, "B");
    EXPECT_EQ(f.level->door.get(), &door) << "the door of the chosen environment";
    EXPECT_FALSE(f.level->isCatched);
}

TEST(LevelManagerVariant, SlotsAreFilledAndThePanelOpensAtStart) {
    LevelFixture f;
    f.addSlots(3);
    auto& a = f.item("Gold");
    auto& b = f.item("Gem");
    f.begin({condition("Steal", {f.entry("Gold", 1, {&a}), f.entry("Gem", 3, {&b})})});
    EXPECT_TRUE(f.slots[0]->object().activeSelf());
    EXPECT_TRUE(f.slots[1]->object().activeSelf());
    EXPECT_FALSE(f.slots[2]->object().activeSelf()) << "no entry for the third slot";
    EXPECT_FALSE(f.slots[0]->lblNum->enabled()) << "one item shows no number";
    EXPECT_EQ(f.slots[1]->lblNum->text, "3");

    // The lookup by name passes over hidden objects, so null means that the panel is still closed.
    // That is why the check after StartLevel climbs from a slot to its holder instead.
    engine::Object* panel = f.world.find("TargetPanel");
    EXPECT_EQ(panel, nullptr) << "hidden until play starts";
    f.level->StartLevel();
    EXPECT_TRUE(f.slots[0]->object().parent()->parent()->activeSelf());
    EXPECT_EQ(f.gm->gameState, GameState::Running) << "no hand: play starts at once";
}

TEST(LevelManagerVariant, StartLevelAsksTheRegisteredHand) {
    LevelFixture f;
    // Starts from a state that is neither the initial one nor Running, so Running at the end can
    // only come from this start.
    f.gm->gameState = GameState::GameOver;
    auto* hand = f.world.createObject("Hand").addComponent<PlayerControl>();
    f.begin({});
    EXPECT_EQ(f.gm->player.get(), hand);
    f.level->StartLevel();
    EXPECT_NE(f.gm->gameState, GameState::Running) << "the hand first moves into place";
    // The bound of 300 steps lets the test fail, not hang, if the hand never gets into place.
    for (int i = 0; i < 300 && f.gm->gameState != GameState::Running; ++i) f.step();
    EXPECT_EQ(f.gm->gameState, GameState::Running);
}

TEST(LevelManagerBookkeeping, SameNameServesTheFirstOpenEntryFirst) {
    LevelFixture f;
    auto& a = f.item("Gold");
    auto& b = f.item("Gold");
    auto& c = f.item("Gold");
    f.begin({condition("Steal", {f.entry("Gold", 2, {&a, &b}), f.entry("Gold", 1, {&c})})});
    // A reference to the live list, so each report's effect, including a removed entry, is seen
    // without fetching it again.
    auto& open = f.level->currentCondition->listTargetItem;
    // Matching goes by name, not by list membership. The first entry drops from 2 to 1 but keeps
    // both listed items, since `c` is not among them; the second entry is untouched.
    f.level->MissionDone(c);  // not on the first entry's list, yet it counts there
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].numNeed, 1);
    EXPECT_EQ(open[0].listItem.size(), 2u);
    EXPECT_EQ(open[1].numNeed, 1);
    // The first entry's count goes from 1 to 0 and it is removed, which moves the second entry to
    // index 0.
    f.level->MissionDone(a);
    ASSERT_EQ(open.size(), 1u) << "the first entry left";
    EXPECT_EQ(open[0].listItem[0].get(), &c);
    EXPECT_EQ(f.gm->gameState, GameState::Start) << "not won yet";
    // The second report of `c` counts again, now for the entry that lists it, and brings the last
    // count to 0.
    f.level->MissionDone(c);
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
}

TEST(LevelManagerBookkeeping, ACountOfThreeCountsDownThenTicksAndWins) {
    LevelFixture f;
    f.addSlots(1);
    auto& a = f.item("Cash");
    auto& b = f.item("Cash");
    auto& c = f.item("Cash");
    f.begin({condition("Steal", {f.entry("Cash", 3, {&a, &b, &c})})});
    // Taken from the fixture's own list, because the level drops the slot from `listItemUIState`
    // once its entry is done, while the slot itself is still checked.
    ItemUIState& slot = *f.slots[0];
    engine::Object& tick = *slot.checkedObject;
    EXPECT_EQ(slot.lblNum->text, "3");
    f.level->MissionDone(a);
    EXPECT_EQ(slot.lblNum->text, "2");
    f.level->MissionDone(b);
    EXPECT_EQ(slot.lblNum->text, "1");
    EXPECT_FALSE(tick.activeSelf());
    // Opened just before the last report, so the line counted below belongs to the win and not to
    // the two earlier reports.
    engine::LogCapture log;
    f.level->MissionDone(c);
    EXPECT_TRUE(tick.activeSelf());
    EXPECT_FALSE(slot.lblNum->enabled());
    EXPECT_TRUE(f.level->listItemUIState.empty()) << "the slot leaves with its entry";
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
    EXPECT_EQ(log.count("AAAAAAAAAAAA:"), 1);
}

TEST(LevelManagerBookkeeping, AnEmptyItemListLeavesTheEntryEarly) {
    LevelFixture f;
    auto& a = f.item("Gem");
    auto& b = f.item("Gold");
    // Gem asks for 2 but lists a single item. One report leaves 2 - 1 = 1 still needed with
    // nothing left to deliver, so an entry must also close when its list runs empty, or the level
    // could never end.
    f.begin({condition("Steal", {f.entry("Gem", 2, {&a}), f.entry("Gold", 1, {&b})})});
    f.level->MissionDone(a);
    auto& open = f.level->currentCondition->listTargetItem;
    ASSERT_EQ(open.size(), 1u) << "left with numNeed 1 because its list is empty";
    EXPECT_EQ(open[0].nameItem, "Gold");
    f.level->MissionDone(b);
    EXPECT_EQ(f.gm->gameState, GameState::GameOver) << "the mission can still be won";
}

TEST(LevelManagerBookkeeping, UnmatchedReportsAndMissingVariantsChangeNothing) {
    {
        LevelFixture f;
        auto& a = f.item("Gem");
        auto& stray = f.item("gem");  // names compare exactly
        f.begin({condition("Steal", {f.entry("Gem", 1, {&a})})});
        f.level->isCatched = true;  // a check would lose the level
        engine::LogCapture log;
        // The name differs only in its first letter. If it matched, the entry would be completed
        // and the raised flag would turn the following check into a loss.
        f.level->MissionDone(stray);
        EXPECT_EQ(f.level->currentCondition->listTargetItem.size(), 1u);
        EXPECT_EQ(f.level->currentCondition->listTargetItem[0].numNeed, 1);
        EXPECT_EQ(log.count("AAAAAAAAAAAAA"), 0) << "no check follows";
        EXPECT_EQ(f.gm->gameState, GameState::Start);
    }
    {
        LevelFixture f;
        auto& a = f.item("Gem");
        // With no conditions the current one stays null, and both calls below have to cope with
        // that.
        f.begin({});
        EXPECT_EQ(f.level->currentCondition, nullptr);
        f.level->MissionDone(a);
        f.level->CheckWinLose();
        EXPECT_EQ(f.gm->gameState, GameState::Start) << "a level without variants never wins";
    }
}

TEST(LevelManagerOutcome, CaughtAtTheEndOfAFlightLoses) {
    LevelFixture f;
    f.gm->currentLevel = 3;
    f.gm->currentRound = 1;
    f.gm->currentMoney = 50;
    // Puts level 3 into the store before the loss, so the check after reopening has a known value
    // to compare with.
    f.gm->SaveInfo();
    auto& a = f.item("Gold");
    auto* hand = f.world.createObject("Hand").addComponent<PlayerControl>();
    f.begin({condition("Steal", {f.entry("Gold", 1, {&a})})});
    f.level->isCatched = true;
    engine::LogCapture log;
    f.level->CheckWinLose(*hand);
    EXPECT_EQ(log.count("AAAAAAAAAAAAA"), 2) << "the check and Lose each write it";
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
    // The value is the round, an underscore and the level: round 1 and level 3 give 1_3.
    EXPECT_EQ(f.analytics("Level_Lose"), std::vector<std::string>{"1_3"});
    // Still not there after 1.9 s, then reached within another 0.2 s: together this places the
    // change of scene about two seconds after the loss.
    f.run(1.9);
    EXPECT_NE(f.world.activeSceneName(), "Lose");
    ASSERT_TRUE(f.runUntilScene("Lose", 0.2));
    EXPECT_EQ(f.gm->currentLevel, 3);
    EXPECT_EQ(f.gm->currentMoney, 50);
    // Reopening reads what was really stored and not values held in memory.
    f.store().reopen();
    EXPECT_EQ(f.store().getInt("Level", 0), 3) << "nothing is saved";
}

TEST(LevelManagerOutcome, TheChecksByKindOfLevel) {
    // A negative `logLines` marks the case that calls Lose directly and expects one line. The
    // other cases run a check, with or without the hand, and the number is the count of lines
    // expected. A caught check gives 2, because it writes one before Lose writes its own.
    struct Case {
        const char* what;
        TypeGame type;
        bool caught;
        bool withHand;
        float handZ;
        GameState state;
        int logLines;
    };
    const float goal = 10;
    const Case cases[] = {
        {"alarm calls Lose: one line", TypeGame::Thief, true, false, 0, GameState::GameOver, -1},
        {"run level: the check without hand decides nothing", TypeGame::Run, true, false, 0, GameState::Start, 0},
        {"run level: short of the goal", TypeGame::Run, false, true, 9.9f, GameState::Start, 0},
        {"run level: at the goal wins", TypeGame::Run, false, true, 10, GameState::GameOver, 0},
        {"run level: caught loses before the goal counts", TypeGame::Run, true, true, 12, GameState::GameOver, 2},
        {"thief level: a flight decides nothing", TypeGame::Thief, false, true, 12, GameState::Start, 0},
        {"thief level: caught, check without hand", TypeGame::Thief, true, false, 0, GameState::GameOver, 2},
    };
    for (const Case& c : cases) {
        LevelFixture f;
        f.gm->currentLevel = 2;
        f.level->typeGame = c.type;
        // The goal is compared with the hand's z and counts as reached when equal: 9.9 is short of
        // it, 10 wins.
        f.level->pointToGoal = goal;
        auto& a = f.item("Gold");
        auto* hand = f.world.createObject("Hand").addComponent<PlayerControl>();
        engine::Object& door = f.world.createObject("Door");
        auto* doorAnimator = door.addComponent<engine::Animator>();
        f.begin({condition("Steal", {f.entry("Gold", 1, {&a})})});
        // Position and flag are set after begin(), so the scene start has no part in what the
        // check reads.
        hand->object().setPosition({0, 1, c.handZ});
        f.level->isCatched = c.caught;
        engine::LogCapture log;
        if (c.logLines < 0) f.level->Lose();
        else if (c.withHand) f.level->CheckWinLose(*hand);
        else f.level->CheckWinLose();
        EXPECT_EQ(f.gm->gameState, c.state) << c.what;
        EXPECT_EQ(log.count("AAAAAAAAAAAAA"), c.logLines < 0 ? 1 : c.logLines) << c.what;
        // GameOver is the end state of a win as well as a loss, so the two are told apart by
        // whether the hand was caught.
        const bool won = c.state == GameState::GameOver && !c.caught;
        EXPECT_EQ(f.gm->currentLevel, won ? 3 : 2) << c.what;
        EXPECT_EQ(doorAnimator->getBool("Open"), won && c.type == TypeGame::Run) << c.what << ": the door opens on a run win";
    }
}

TEST(LevelManagerOutcome, WinCreditsAdvancesSavesAndReportsTheNewLevel) {
    struct Case {
        int level, round;
        const char* reported;
        int savedLevel, savedRound;
    };
    // The level goes up by one, and after level 5 it returns to 1 while the round goes up: 5 in
    // round 0 becomes 1 in round 1, reported as 1_1. Level 4 becomes 5 in the same round, and
    // level 2 in round 3 becomes 3.
    const Case cases[] = {{5, 0, "1_1", 1, 1}, {4, 0, "0_5", 5, 0}, {2, 3, "3_3", 3, 3}};
    for (const Case& c : cases) {
        LevelFixture f;
        f.gm->currentLevel = c.level;
        f.gm->currentRound = c.round;
        f.gm->currentMoney = 100;
        // A loop of 1 gives index 0 for every round, so the single condition below also serves
        // round 3.
        f.level->maxLoop = 1;
        engine::Object& hud = f.world.createObject("GUIManager");
        auto* gui = hud.addComponent<GUIManager>();
        engine::Object& retry = f.world.createObject("Retry", &hud);
        gui->retryButtonObj = &retry;
        auto& a = f.item("Gold");
        f.begin({condition("Steal", {f.entry("Gold", 1, {&a})})});
        f.level->MissionDone(a);
        // A win adds 200 to the 100 set above.
        EXPECT_EQ(f.gm->currentMoney, 300) << c.reported;
        EXPECT_FALSE(retry.activeSelf()) << c.reported;
        EXPECT_EQ(f.analytics("Level_Win"), std::vector<std::string>{c.reported});
        f.store().reopen();
        EXPECT_EQ(f.store().getInt("Level", 0), c.savedLevel) << c.reported;
        // The default of -1 cannot be mistaken for a saved round 0.
        EXPECT_EQ(f.store().getInt("Round", -1), c.savedRound) << c.reported;
        EXPECT_EQ(f.store().getInt("Money", 0), 300) << c.reported;
        ASSERT_TRUE(f.runUntilScene("Win", 2.1)) << c.reported;
        // With the limit of 2.1 s above, this pins the delay from both sides: the scene changes
        // neither early nor late.
        EXPECT_GE(f.world.clock.time, 2.0);
    }
}

TEST(LevelManagerOutcome, ALevelIsDecidedOnceWhateverTripsItAfter) {
    // The ways a level can be decided. Each case plays two in a row, and only the first may have
    // an effect.
    enum class Trip { Alarm, CaughtCheck, CaughtFlight, LastItem, Win };
    struct Case {
        const char* what;
        std::vector<Trip> trips;
        const char* outcome;
    };
    const Case cases[] = {
        {"an alarm, then the hand's check after its throw", {Trip::Alarm, Trip::CaughtCheck}, "Level_Lose"},
        {"an alarm, then a flight's end", {Trip::Alarm, Trip::CaughtFlight}, "Level_Lose"},
        {"two alarms", {Trip::Alarm, Trip::Alarm}, "Level_Lose"},
        {"caught, then the last item arrives", {Trip::Alarm, Trip::LastItem}, "Level_Lose"},
        {"won, then an alarm", {Trip::LastItem, Trip::Alarm}, "Level_Win"},
        {"won, then won again", {Trip::LastItem, Trip::Win}, "Level_Win"},
    };
    for (const Case& c : cases) {
        LevelFixture f;
        f.gm->currentLevel = 2;
        f.gm->currentMoney = 100;
        auto& a = f.item("Gold");
        auto* hand = f.world.createObject("Hand").addComponent<PlayerControl>();
        f.begin({condition("Steal", {f.entry("Gold", 1, {&a})})});
        for (Trip t : c.trips) {
            switch (t) {
                // The flag is raised before every losing call, even after a win, so a later check
                // really sees a caught level and only the earlier decision can hold it back.
                case Trip::Alarm: f.level->isCatched = true; f.level->Lose(); break;
                case Trip::CaughtCheck: f.level->isCatched = true; f.level->CheckWinLose(); break;
                case Trip::CaughtFlight: f.level->isCatched = true; f.level->CheckWinLose(*hand); break;
                case Trip::LastItem: f.level->MissionDone(a); break;
                case Trip::Win: f.level->Win(); break;
            }
        }
        const bool won = std::string(c.outcome) == "Level_Win";
        // Wins and losses are added up, so a second report of the other kind fails as well as a
        // repeat of the same one.
        EXPECT_EQ(f.analytics("Level_Win").size() + f.analytics("Level_Lose").size(), 1u) << c.what;
        EXPECT_EQ(f.analytics(c.outcome).size(), 1u) << c.what;
        EXPECT_EQ(f.gm->currentLevel, won ? 3 : 2) << c.what << ": advanced at most once";
        EXPECT_EQ(f.gm->currentMoney, won ? 300 : 100) << c.what << ": credited at most once";
        const std::string scene = won ? "Win" : "Lose";
        ASSERT_TRUE(f.runUntilScene(scene, 2.1)) << c.what;
        // A second scene change still pending would load the results scene again.
        engine::Object& marker = f.world.createObject("StillTheFirstResultsScene");
        f.run(0.5);
        EXPECT_EQ(f.world.find("StillTheFirstResultsScene"), &marker) << c.what << ": one change of scene";
    }
}
