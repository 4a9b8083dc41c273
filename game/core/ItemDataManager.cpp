/*
 * Turns catalogue text into checked item lists and starts the loading of saved state. The skin
 * list is filled in LoadData, not in awake, and must be ready before GameManager::LoadData merges
 * it into the player's own list.
 */
#include "game/core/ItemDataManager.h"

#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/store/JsonRecord.h"
#include "game/core/GameManager.h"

engine::Ref<ItemDataManager> ItemDataManager::Instance;

REGISTER_COMPONENT(ItemDataManager) { t.method("LoadData", &ItemDataManager::LoadData); }

ListItemData ItemDataManager::ParseCatalogue(const std::string& text, const std::string& file, bool isSkinCatalogue) {
    std::shared_ptr<ListItemData> list;
    try {
        list = ListItemData::FromJson(text);
    } catch (const engine::RecordError& e) {
        throw engine::ContentError(file + ": not a catalogue of items: " + e.what());
    }
    // insert reports false for an id already present, so the error names the later entry: ids 1,
    // 2, 1 fail at $.data[2].
    std::set<int> ids;
    for (size_t i = 0; i < list->data.size(); ++i)
        if (!ids.insert(list->data[i]->id).second)
            throw engine::ContentError(file + ": $.data[" + std::to_string(i) + "].id: the id " +
                                       std::to_string(list->data[i]->id) + " is used twice");
    if (isSkinCatalogue && !ids.count(-1))
        throw engine::ContentError(file + ": $.data: expected an entry with id -1 (the look when no skin is chosen)");
    return std::move(*list);
}

void ItemDataManager::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
    // The hat catalogue comes from its text when one is given, else from the scene's list.
    if (!hatData.path.empty()) listHat = ParseCatalogue(hatData.text, hatData.path, false);
    // Parsed only for its checks, with the result dropped: a bad skin catalogue throws here,
    // before boot relies on it.
    if (!skinData.path.empty()) ParseCatalogue(skinData.text, skinData.path, true);
}

void ItemDataManager::LoadData() {
    engine::Log::debug(skinData.text);
    try {
        // The assignment happens only after a full parse, so a failure leaves the earlier listSkin
        // in place and the saved state still loads.
        listSkin = ParseCatalogue(skinData.text, skinData.path, true);
    } catch (const engine::ContentError& e) {
        // Checked when the scene was built; only a catalogue changed in memory gets here.
        engine::Log::error(e.what());
    }
    if (GameManager::Instance) GameManager::Instance->LoadData();
    else engine::Log::error("ItemDataManager.LoadData: there is no GameManager to load the saved state");
}
