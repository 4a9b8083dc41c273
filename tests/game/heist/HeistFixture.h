/*
 * Builds a small heist world that a test then fills. The constructor makes the game manager and
 * the display, plus a level if asked, and links the display's parts into the GUI manager. The add
 * helpers hang slots, items and target entries on that world. The struct keeps plain pointers to
 * what it created in the fixture's world and does not own it. Slots and targets go straight into
 * the level's lists, so add them before the step that should see them.
 */
#pragma once
// A heist level built in code: a game manager that does not boot, a level manager, the
// display with its target panel, and helpers to make slots and items.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/heist/Item.h"
#include "game/heist/ItemUIState.h"
#include "game/heist/LevelManager.h"
#include "game/level/GUIManager.h"
#include "tests/game/core/GameFixture.h"

struct HeistFixture : GameFixture {
    GameManager* gm = nullptr;
    LevelManager* level = nullptr;
    GUIManager* gui = nullptr;
    engine::Object* panel = nullptr;   // PanelItem: the target panel
    engine::Object* slots = nullptr;   // panel/Slots, the slots' parent
    engine::ui::Text* title = nullptr;
    engine::Object* play = nullptr;
    engine::Object* retry = nullptr;

    // With `withLevel` false, `level` stays null. addSlot and addItem still work then, but
    // addTarget dereferences it and needs a level.
    explicit HeistFixture(TypeGame type = TypeGame::Thief, bool withLevel = true) {
        engine::Object& g = world.createObject("GameManager");
        gm = g.addComponent<GameManager>();
        gm->setEnabled(false);  // no boot
        gm->currentLevel = 1;
        gm->iconItemSpriteAtlas = engine::ui::SpriteAtlas::cached(world.content(), "atlases/items.json");
        if (withLevel) {
            level = world.createObject("LevelManager").addComponent<LevelManager>();
            level->typeGame = type;
        }
        engine::Object& hud = world.createObject("HUD");
        gui = hud.addComponent<GUIManager>();
        panel = &world.createObject("PanelItem", &hud);
        // The panel starts hidden, so a test that later finds it active knows the code under test
        // opened it.
        panel->setActive(false);
        slots = &world.createObject("Slots", panel);
        title = world.createObject("Title", &hud).addComponent<engine::ui::Text>();
        play = &world.createObject("PlayButton", &hud);
        retry = &world.createObject("RetryButton", &hud);
        gui->PanelItem = panel;
        gui->titleGame = title;
        gui->playButton = play;
        gui->retryButtonObj = retry;
    }

    // A slot of the target panel, hidden until the level fills it.
    ItemUIState* addSlot() {
        // The name comes from the number of slots already there: the first is Slot0, the next
        // Slot1.
        engine::Object& s = world.createObject("Slot" + std::to_string(slots->childCount()), slots);
        s.setActive(false);
        auto* slot = s.addComponent<ItemUIState>();
        slot->icon = world.createObject("Icon", &s).addComponent<engine::ui::Image>();
        slot->lblNum = world.createObject("Num", &s).addComponent<engine::ui::Text>();
        engine::Object& tick = world.createObject("Tick", &s);
        tick.setActive(false);
        slot->checkedObject = &tick;
        // The level pairs slots with entries through this list, so call order matters.
        if (level) level->listItemUIState.push_back(slot);
        return slot;
    }

    Item* addItem(const std::string& nameItem) {
        auto* item = world.createObject(nameItem).addComponent<Item>();
        item->nameItem = nameItem;
        return item;
    }

    // A target entry of the one mission variant.
    void addTarget(const std::string& nameItem, int numNeed, const std::vector<MissionItem*>& items) {
        // The first call creates the variant and later calls append to it, so entries keep the
        // order in which they were added.
        if (level->listCondition.empty()) level->listCondition.emplace_back();
        MissionItemData entry;
        entry.nameItem = nameItem;
        entry.numNeed = numNeed;
        for (MissionItem* m : items) entry.listItem.emplace_back(m);
        level->listCondition[0].listTargetItem.push_back(entry);
    }
};
