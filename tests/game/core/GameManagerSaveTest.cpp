/*
 * Checks how the game manager's state gets into the settings store and back: the scalars, the skin
 * and hat lists, and what happens to stored values that can't be used. Tests fill a catalogue and
 * the store, call LoadData, change fields on the manager, save, and then look at the store or at a
 * new manager made by restart(). LoadData has to come after the catalogue is filled, because the
 * stored lists are merged with it. Reopening the store drops unflushed values, and that is how the
 * tests tell what was saved from what was only in memory.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/store/JsonRecord.h"
#include "game/core/GameManager.h"
#include "game/core/ItemDataManager.h"
#include "support/LogLines.h"
#include "tests/game/core/GameFixture.h"

namespace {

// A game manager and a catalogue made in code, outside any scene: nothing runs the
// boot, the tests call the loading operations themselves.
struct SaveFixture : GameFixture {
    // Both objects belong to the world. restart() replaces gm, so a copy of that pointer taken
    // earlier must not be used afterwards; the catalogue stays the same.
    ItemDataManager* catalogue = nullptr;
    GameManager* gm = nullptr;

    SaveFixture() {
        catalogue = world.createObject("ItemDataManager").addComponent<ItemDataManager>();
        engine::Object& o = world.createObject("GameManager");
        gm = o.addComponent<GameManager>();
        // Has to happen before a frame runs, so that the manager does not start loading by itself.
        gm->setEnabled(false);  // no boot
    }
    // Replaces the whole list. Text that does not parse throws here, so the bad texts in the tests
    // below go into the store and not through these helpers.
    void skins(const std::string& json) { catalogue->listSkin = std::move(*ListItemData::FromJson(json)); }
    void hats(const std::string& json) { catalogue->listHat = std::move(*ListItemData::FromJson(json)); }
    // What a fresh start of the game sees: only what was flushed, a new game manager.
    void restart() {
        // The old manager is destroyed and a frame is run before the new one is made, so the two
        // don't live side by side. The reopen comes before LoadData, which therefore sees the
        // flushed values and not those the old manager held in memory.
        world.destroy(gm->object());
        step();
        store().reopen();
        gm = world.createObject("GameManager").addComponent<GameManager>();
        gm->setEnabled(false);
        gm->LoadData();
    }
};

// Writes the members in the order and spacing that ToJson uses, because tests compare the texts
// character by character. The name is inserted without escaping, so it must not contain quotes or
// backslashes.
std::string item(int id, const char* name, bool unlocked, int price, int numAds, int watched, int type = 1) {
    return "{\"id\":" + std::to_string(id) + ",\"name\":\"" + name + "\",\"unlocked\":" + (unlocked ? "true" : "false") +
           ",\"price\":" + std::to_string(price) + ",\"numAds\":" + std::to_string(numAds) +
           ",\"numAdsWatched\":" + std::to_string(watched) + ",\"typeItem\":" + std::to_string(type) + "}";
}
// A comma goes before each item except the first, so an empty list gives {"data":[]} and matches
// ToJson of an empty ListItemData.
std::string list(std::initializer_list<std::string> items) {
    std::string out = "{\"data\":[";
    bool first = true;
    for (const auto& i : items) {
        out += (first ? "" : ",") + i;
        first = false;
    }
    return out + "]}";
}

}  // namespace

TEST(ListItemDataJson, WritesTheStoredFormExactly) {
    ListItemData l;
    l.data.push_back(std::make_shared<ItemData>(ItemData{-1, "Default", true, 0, 0, 0, 1}));
    l.data.push_back(std::make_shared<ItemData>(ItemData{3, "Thanos", false, 3000, 5, 2, 1}));
    EXPECT_EQ(l.ToJson(), list({item(-1, "Default", true, 0, 0, 0), item(3, "Thanos", false, 3000, 5, 2)}));
    EXPECT_EQ(ListItemData().ToJson(), "{\"data\":[]}");
}

TEST(ListItemDataJson, ReadsLeniently) {
    // Unknown members are skipped, the order of members is free, and absent ones become 0, false
    // or an empty string. An empty object is thus a valid entry, while a null entry is an error.
    auto l = ListItemData::FromJson(R"({"extra":1,"data":[{"typeItem":1,"name":"Dado","colour":"red","id":9},{}]})");
    ASSERT_EQ(l->data.size(), 2u);
    EXPECT_EQ(l->data[0]->id, 9);
    EXPECT_EQ(l->data[0]->name, "Dado");
    EXPECT_EQ(l->data[0]->typeItem, 1);
    EXPECT_FALSE(l->data[0]->unlocked);
    EXPECT_EQ(l->data[0]->price, 0);
    EXPECT_EQ(l->data[1]->name, "");
    EXPECT_TRUE(ListItemData::FromJson("{}")->data.empty());
    EXPECT_THROW(ListItemData::FromJson(R"({"data":[null]})"), engine::RecordError);
}

TEST(GameManagerSave, FirstStartWithAnEmptyStore) {
    SaveFixture f;
    const std::string skins = f.world.content().readText("catalogue/skins.json");
    const std::string hats = f.world.content().readText("catalogue/hats.json");
    f.catalogue->listSkin = ItemDataManager::ParseCatalogue(skins, "skins.json", true);
    f.catalogue->listHat = ItemDataManager::ParseCatalogue(hats, "hats.json", false);
    f.gm->LoadData();

    EXPECT_EQ(f.gm->currentMoney, 0);
    EXPECT_EQ(f.gm->currentLevel, 1);
    EXPECT_EQ(f.gm->currentRound, 0);
    EXPECT_EQ(f.gm->currentMoneyPerLevel, 200);
    EXPECT_EQ(f.gm->currentItemBonus, "");
    // The catalogue files end with a line break and ToJson writes none, so one is added before
    // comparing. Apart from that, the first load reproduces the file exactly.
    EXPECT_EQ(f.gm->listSkin->ToJson() + "\n", skins);
    EXPECT_EQ(f.gm->listHat->ToJson() + "\n", hats);
    // Compares pointers, not contents. With shared records, unlocking a skin in the player's list
    // would also change the catalogue.
    EXPECT_NE(f.gm->listSkin->data[0], f.catalogue->listSkin.data[0]) << "the saved list holds records of its own";
    ASSERT_TRUE(f.gm->currentSkin);
    EXPECT_EQ(f.gm->currentSkin->id, -1);
    // Identity matters here too: a change made through currentSkin is a change to the list that
    // gets saved.
    EXPECT_EQ(f.gm->currentSkin, f.gm->listSkin->data[0]) << "the worn skin is an element of the list";

    f.store().reopen();
    EXPECT_EQ(f.store().getString("ListSkins", "") + "\n", skins);
    EXPECT_FALSE(f.store().hasKey("ListHats"));
}

// Entries are paired by index, not by id. For each pair the price comes from the catalogue and
// numAds becomes the catalogue's numAds minus the saved watched count, while id, name, unlocked
// and the watched count stay as saved. In the reordered case, saved Ironman (1 watched) sits
// opposite Deadpool (1500, 2 ads) and ends with price 1500 and 2 - 1 = 1 ad. In the last case 2 -
// INT_MIN does not fit in an int, so the result stops at INT_MAX.
TEST(GameManagerSave, CatalogueMergeByPosition) {
    struct Case {
        const char* what;
        std::string catalogue, saved, merged;
    };
    const Case cases[] = {
        {"two new entries are appended with their catalogue values",
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", false, 1000, 3, 0), item(2, "Deadpool", false, 1500, 0, 0),
               item(3, "Thanos", false, 3000, 5, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", true, 1000, 3, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", true, 1000, 3, 0), item(2, "Deadpool", false, 1500, 0, 0),
               item(3, "Thanos", false, 3000, 5, 0)})},
        {"a changed price replaces the saved one",
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", false, 1200, 0, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", false, 1000, 0, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", false, 1200, 0, 0)})},
        {"5 advertisements with 2 watched leave 3, whatever was saved",
         list({item(-1, "Default", true, 0, 0, 0), item(3, "Thanos", false, 3000, 5, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(3, "Thanos", false, 3000, 9, 2)}),
         list({item(-1, "Default", true, 0, 0, 0), item(3, "Thanos", false, 3000, 3, 2)})},
        {"reordered entries: values go by position, ids and names stay as saved",
         list({item(-1, "Default", true, 0, 0, 0), item(2, "Deadpool", false, 1500, 2, 0), item(1, "Ironman", false, 1000, 4, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", true, 1000, 4, 1), item(2, "Deadpool", false, 1500, 2, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", true, 1500, 1, 1), item(2, "Deadpool", false, 1000, 4, 0)})},
        {"a saved list longer than the catalogue keeps its extra entries",
         list({item(-1, "Default", true, 0, 0, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(7, "Robo", true, 1200, 0, 3)}),
         list({item(-1, "Default", true, 0, 0, 0), item(7, "Robo", true, 1200, 0, 3)})},
        {"more watched than the catalogue asks: the count goes negative, unlocked stays",
         list({item(-1, "Default", true, 0, 0, 0), item(5, "Varnok", false, 500, 2, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(5, "Varnok", false, 500, 1, 4)}),
         list({item(-1, "Default", true, 0, 0, 0), item(5, "Varnok", false, 500, -2, 4)})},
        {"a stored watched count at the int's end: the count saturates instead of wrapping",
         list({item(-1, "Default", true, 0, 0, 0), item(5, "Varnok", false, 500, 2, 0)}),
         list({item(-1, "Default", true, 0, 0, 0), item(5, "Varnok", false, 500, 1, INT_MIN)}),
         list({item(-1, "Default", true, 0, 0, 0), item(5, "Varnok", false, 500, INT_MAX, INT_MIN)})},
    };
    for (const Case& c : cases) {
        SaveFixture f;
        f.skins(c.catalogue);
        f.hats(c.catalogue);
        // The same text goes under both keys, so one table covers both lists. They differ in what
        // happens afterwards: the merged skins are written back to the store, the hats are merged
        // in memory only.
        f.store().setString("ListSkins", c.saved);
        f.store().setString("ListHats", c.saved);
        f.gm->LoadData();
        EXPECT_EQ(f.gm->listSkin->ToJson(), c.merged) << c.what;
        EXPECT_EQ(f.gm->listHat->ToJson(), c.merged) << c.what << " (hats)";
        EXPECT_EQ(f.store().getString("ListSkins", ""), c.merged) << c.what << ": the skin list is saved after the merge";
        EXPECT_EQ(f.store().getString("ListHats", ""), c.saved) << c.what << ": the hat list waits for the shop to save it";
    }
}

TEST(GameManagerSave, SaveInfoWritesEveryScalarAndFlushes) {
    SaveFixture f;
    f.skins(list({item(-1, "Default", true, 0, 0, 0), item(4, "X_man", true, 2000, 0, 0)}));
    f.gm->LoadData();
    f.gm->currentMoney = 750;
    f.gm->currentLevel = 3;
    f.gm->currentRound = 2;
    f.gm->processBonus = 40;
    f.gm->currentItemBonus = "Magnet";
    f.gm->currentSkin = f.gm->GetSkinData(4);
    f.gm->SaveInfo();
    // There is no flush in the test, so what survives the reopen was flushed by SaveInfo itself.
    f.store().reopen();
    engine::Json saved = f.store().dump();
    // The list is long and checked elsewhere. Comparing the rest as one text also catches a key
    // that should not be there. "Hat" is 0 because no hat is worn, and 200 is the default that
    // LoadData set.
    saved.erase("ListSkins");
    EXPECT_EQ(saved.dump(),
              R"({"Bonus":40,"CurrentItemBonus":"Magnet","CurrentMoneyLevel":200,"Hat":0,"Level":3,"Money":750,"Round":2,"Skin":4})");
}

TEST(GameManagerSave, NoWornSkinSavesZeroAndTheNextLoadLooksForId0) {
    struct Case {
        const char* what;
        std::string catalogue;
        // -2 stands for no skin, since -1 is the id of the default skin.
        int expectedId;  // -2: none
    };
    const Case cases[] = {
        {"no skin with id 0", list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", true, 1000, 0, 0)}), -2},
        {"a skin with id 0", list({item(-1, "Default", true, 0, 0, 0), item(0, "Zero", true, 0, 0, 0)}), 0},
    };
    for (const Case& c : cases) {
        SaveFixture f;
        f.skins(c.catalogue);
        f.gm->LoadData();
        f.gm->currentSkin = nullptr;
        f.gm->SaveInfo();
        // The fallback of -5 tells a stored 0 from a missing key. A missing skin is saved as 0 and
        // not as -1, so the next load does not return to the default skin: it finds nothing, or
        // wears the skin that happens to have id 0.
        EXPECT_EQ(f.store().getInt("Skin", -5), 0) << c.what;
        f.restart();
        if (c.expectedId == -2) EXPECT_FALSE(f.gm->currentSkin) << c.what;
        else ASSERT_TRUE(f.gm->currentSkin && f.gm->currentSkin->id == c.expectedId) << c.what;
    }
}

TEST(GameManagerSave, AWornHatIsSavedButNotRestored) {
    SaveFixture f;
    f.hats(list({item(3, "Cowboy", true, 1200, 0, 0, 0)}));
    f.gm->LoadData();
    f.gm->currentHat = f.gm->listHat->data[0];
    f.gm->SaveInfo();
    // The catalogue still offers the hat after the restart, so currentHat is empty because
    // LoadData does not look the saved id up, not because the hat is gone.
    f.restart();
    EXPECT_EQ(f.store().getInt("Hat", 0), 3);
    EXPECT_FALSE(f.gm->currentHat);
}

TEST(GameManagerSave, LevelAdvance) {
    struct Case {
        int level, round, nextLevel, nextRound;
    };
    // Level 5 is the last: passing it returns to level 1 and adds a round, so level 5 in round 7
    // becomes level 1 in round 8. Below that the level rises by one and the round stays.
    const Case cases[] = {{1, 0, 2, 0}, {4, 0, 5, 0}, {5, 0, 1, 1}, {5, 7, 1, 8}, {3, 12, 4, 12}};
    for (const Case& c : cases) {
        SaveFixture f;
        f.gm->LoadData();
        f.gm->currentLevel = c.level;
        f.gm->currentRound = c.round;
        f.gm->PassLevel();
        EXPECT_EQ(f.gm->currentLevel, c.nextLevel) << "from level " << c.level;
        EXPECT_EQ(f.gm->currentRound, c.nextRound) << "from level " << c.level;
        // SaveInfo is not called before this, so PassLevel has to save its own result.
        f.restart();
        EXPECT_EQ(f.gm->currentLevel, c.nextLevel) << "saved, from level " << c.level;
        EXPECT_EQ(f.gm->currentRound, c.nextRound) << "saved, from level " << c.level;
    }
}

TEST(GameManagerSave, MoneyWithoutASaveIsLostOnRestart) {
    SaveFixture f;
    f.store().setInt("Money", 100);
    f.store().flush();
    f.gm->LoadData();
    // GetMoney changes memory only: 100 + 300 gives 400 now, but the new manager reads the stored
    // 100 again.
    f.gm->GetMoney(300);
    EXPECT_EQ(f.gm->currentMoney, 400);
    f.restart();
    EXPECT_EQ(f.gm->currentMoney, 100);
}

TEST(GameManagerSave, GetSkinDataTakesTheFirstMatch) {
    SaveFixture f;
    // FromJson accepts a repeated id, so the lookup has to settle which entry wins. An id that is
    // not in the list gives null.
    f.skins(list({item(-1, "Default", true, 0, 0, 0), item(2, "First", false, 1, 0, 0), item(2, "Second", false, 1, 0, 0)}));
    f.gm->LoadData();
    ASSERT_TRUE(f.gm->GetSkinData(2));
    EXPECT_EQ(f.gm->GetSkinData(2)->name, "First");
    EXPECT_FALSE(f.gm->GetSkinData(42));
}

TEST(GameManagerSave, ABadStoredListIsKeptAsideAndRebuilt) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Four ways to fail: text cut off in the middle, an id of the wrong type, text that is not
    // JSON, and a number too large to represent. In each case the list is rebuilt from the
    // catalogue and the bad text is moved to the key with ".corrupt" added.
    const Case cases[] = {
        {"ListSkins", "{\"data\":[{\"id\":1,\"name\":\"Ironman\",\"unlocked\":true"},
        {"ListSkins", "{\"data\":[{\"id\":\"one\"}]}"},
        {"ListHats", "not json at all"},
        {"ListSkins", "{\"data\":[{\"id\":1,\"price\":1e400}]}"},
    };
    const std::string catalogue = list({item(-1, "Default", true, 0, 0, 0), item(1, "Ironman", false, 1000, 3, 0)});
    for (const Case& c : cases) {
        SaveFixture f;
        f.skins(catalogue);
        f.hats(catalogue);
        f.store().setString(c.key, c.text);
        f.store().flush();
        engine::LogCapture log;
        f.gm->LoadData();
        int errors = 0;
        // Adds 1 for each matching line, so a message logged twice would fail the check as well.
        for (const auto& l : log.lines()) errors += l.find(std::string("kept it under \"") + c.key + ".corrupt\"") != std::string::npos;
        EXPECT_EQ(errors, 1) << c.key << " = " << c.text;
        EXPECT_EQ((c.key == std::string("ListSkins") ? f.gm->listSkin : f.gm->listHat)->ToJson(), catalogue) << c.text;

        // A second load (the boot loads twice) finds nothing more to keep.
        f.gm->LoadData();
        f.store().reopen();
        EXPECT_EQ(f.store().getString(std::string(c.key) + ".corrupt", ""), c.text) << "kept in the file";
        // A second kept copy would be named ".corrupt-2"; its absence shows that the second load
        // did not treat the same text as a new problem.
        EXPECT_FALSE(f.store().hasKey(std::string(c.key) + ".corrupt-2")) << c.text;
    }
}

TEST(GameManagerSave, AnEarlierKeptListIsNeverOverwritten) {
    SaveFixture f;
    f.skins(list({item(-1, "Default", true, 0, 0, 0)}));
    // The first name is already taken, so the new bad text has to go under the next free one, and
    // both texts survive.
    f.store().setString("ListSkins.corrupt", "first bad text");
    f.store().setString("ListSkins", "second bad text");
    f.gm->LoadData();
    EXPECT_EQ(f.store().getString("ListSkins.corrupt", ""), "first bad text");
    EXPECT_EQ(f.store().getString("ListSkins.corrupt-2", ""), "second bad text");
}

TEST(GameManagerSave, StoredNumbersAreReadIntoTheirRanges) {
    struct Case {
        const char* key;
        long long stored;
        int Field;  // what the game plays with
        // A pointer to member, so that each row can name the field its key is loaded into.
        int GameManager::*field;
    };
    // Values out of range are not all treated alike. Negative money, rounds and money per level
    // become 0, and too high a round or money per level is cut to its maximum, but a level outside
    // 1 to 5 goes back to 1, so 6 gives 1 and not 5. INT_MAX / 5 is 429496729, and five times that
    // is 2147483645, which still fits in an int; one more is cut back to it.
    const Case cases[] = {
        {"Money", -5, 0, &GameManager::currentMoney},
        {"Money", INT_MAX, INT_MAX, &GameManager::currentMoney},
        {"Level", 0, 1, &GameManager::currentLevel},
        {"Level", 6, 1, &GameManager::currentLevel},
        {"Level", -3, 1, &GameManager::currentLevel},
        {"Level", INT_MAX, 1, &GameManager::currentLevel},
        {"Round", -1, 0, &GameManager::currentRound},
        {"Round", INT_MAX, GameManager::kMaxRound, &GameManager::currentRound},
        {"CurrentMoneyLevel", -200, 0, &GameManager::currentMoneyPerLevel},
        {"CurrentMoneyLevel", 5000000, 5000000, &GameManager::currentMoneyPerLevel},
        {"CurrentMoneyLevel", INT_MAX / 5, INT_MAX / 5, &GameManager::currentMoneyPerLevel},
        {"CurrentMoneyLevel", INT_MAX / 5 + 1, INT_MAX / 5, &GameManager::currentMoneyPerLevel},
        {"CurrentMoneyLevel", INT_MAX, INT_MAX / 5, &GameManager::currentMoneyPerLevel},
    };
    for (const Case& c : cases) {
        SaveFixture f;
        f.skins(list({item(-1, "Default", true, 0, 0, 0)}));
        f.store().setInt(c.key, int(c.stored));
        f.store().flush();
        engine::LogCapture log;
        f.gm->LoadData();
        EXPECT_EQ((*f.gm).*c.field, c.Field) << c.key << " = " << c.stored;
        // A value that loads unchanged counts as in range, even at the limit: INT_MAX as money
        // must not be logged or kept aside.
        const bool outside = c.stored != c.Field;
        EXPECT_EQ(testsupport::linesWith(log, std::string("saved \"") + c.key + "\" is " + std::to_string(c.stored)), outside ? 1 : 0)
            << c.key << " = " << c.stored;
        f.gm->LoadData();  // the boot loads twice; the value is kept aside once
        f.restart();
        EXPECT_EQ((*f.gm).*c.field, c.Field) << c.key << " = " << c.stored << " after a restart";
        if (outside) {
            // The original number is kept as decimal text, so a level of -3 is found as "-3" under
            // "Level.corrupt".
            EXPECT_EQ(f.store().getString(std::string(c.key) + ".corrupt", ""), std::to_string(c.stored)) << c.key;
            EXPECT_FALSE(f.store().hasKey(std::string(c.key) + ".corrupt-2")) << c.key;
        }
    }
}

TEST(GameManagerSave, MoneyAndRoundsSaturateInsteadOfWrapping) {
    SaveFixture f;
    f.store().setInt("Money", INT_MAX - 10);
    f.store().setInt("Round", GameManager::kMaxRound);
    f.store().setInt("Level", 5);
    f.store().flush();
    f.gm->LoadData();
    // INT_MAX - 10 plus the default 200 would overflow, so the sum stops at INT_MAX. Passing level
    // 5 would add a round, but the round is already at kMaxRound and stays there while the level
    // still returns to 1.
    f.gm->GetMoney(f.gm->currentMoneyPerLevel);
    f.gm->PassLevel();
    EXPECT_EQ(f.gm->currentMoney, INT_MAX);
    EXPECT_EQ(f.gm->currentLevel, 1);
    EXPECT_EQ(f.gm->currentRound, GameManager::kMaxRound);
    f.gm->currentMoney = 100;
    // 100 - 2000 would be -1900; the result stops at 0.
    f.gm->GetMoney(-2000);
    EXPECT_EQ(f.gm->currentMoney, 0) << "never a debt";
}

TEST(GameManagerSave, AMoneyOfTheWrongTypeIsKeptAsideAndLogged) {
    SaveFixture f;
    // The text looks like a number but is not converted: money starts at 0, so the later 200 is
    // the whole amount. SaveInfo then writes an int under "Money", and the old text remains under
    // "Money.corrupt".
    f.store().setString("Money", "1500");
    f.store().flush();
    engine::LogCapture log;
    f.gm->LoadData();
    EXPECT_EQ(f.gm->currentMoney, 0);
    EXPECT_EQ(testsupport::linesWith(log, "\"Money\" holds a string where an int is expected"), 1);
    f.gm->GetMoney(200);
    f.gm->SaveInfo();
    f.restart();
    EXPECT_EQ(f.gm->currentMoney, 200);
    EXPECT_EQ(f.store().getString("Money.corrupt", ""), "1500") << "the old value is not silently dropped";
}
