#include "game/core/GameManager.h"

#include <algorithm>
#include <climits>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/JsonRecord.h"
#include "engine/store/SettingsStore.h"
#include "game/core/BootService.h"
#include "game/core/Constant.h"
#include "game/core/GameSettings.h"
#include "game/core/ItemDataManager.h"
#include "game/core/SplashScreen.h"

engine::Ref<GameManager> GameManager::Instance;

REGISTER_COMPONENT(GameManager) {
    t.method("LoadData", &GameManager::LoadData);
    t.method("SaveInfo", &GameManager::SaveInfo);
    t.method("PassLevel", &GameManager::PassLevel);
    t.method("GetMoney", &GameManager::GetMoney);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    t.method("LoadScenenAsync", static_cast<void (GameManager::*)()>(&GameManager::LoadScenenAsync));
}

engine::SettingsStore& GameManager::store() { return world().system<engine::SettingsStore>(); }

void GameManager::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

void GameManager::start() {
    // A duplicate turned away in awake must not run a second boot, so the registered instance
    // alone starts it.
    if (Instance.get() == this) startSequence(Boot());
}

// ---- saved state ----

std::shared_ptr<ListItemData> GameManager::LoadList(const char* key) {
    engine::SettingsStore& s = store();
    if (!s.hasKey(key)) return std::make_shared<ListItemData>();
    const std::string text = s.getString(key, "");
    try {
        return ListItemData::FromJson(text);
    } catch (const engine::RecordError& e) {
        // Nothing the player unlocked may vanish without a trace: the text stays in
        // the store under a key of its own, never over an earlier kept copy.
        const std::string aside = s.keepAside(key);
        s.deleteKey(key);
        s.flush();
        engine::Log::error(std::string("saved list \"") + key + "\" is not a list of items (" + e.what() +
                           "); kept it under \"" + aside + "\" and rebuilt the list from the catalogue");
        return std::make_shared<ListItemData>();
    }
}

int GameManager::LoadInt(const char* key, int defaultValue, int lo, int hi, std::optional<int> outside) {
    engine::SettingsStore& s = store();
    const int v = s.getInt(key, defaultValue);
    if (v >= lo && v <= hi) return v;
    const int fixed = outside ? *outside : std::clamp(v, lo, hi);
    const std::string aside = s.keepAside(key);
    s.setInt(key, fixed);
    engine::Log::warning(std::string("saved \"") + key + "\" is " + std::to_string(v) + ", outside " +
                         std::to_string(lo) + " to " + std::to_string(hi) + "; playing with " + std::to_string(fixed) +
                         " (the old value is kept under \"" + aside + "\")");
    return fixed;
}

void GameManager::LoadData() {
    engine::SettingsStore& s = store();
    currentMoney = LoadInt(Constant::KEY_MONEY, 0, 0, INT_MAX);
    processBonus = s.getInt(Constant::KEY_BONUS, 0);
    // A level that names no scene would leave the splash screen up for good.
    currentLevel = LoadInt(Constant::KEY_LEVEL, 1, 1, 5, 1);
    currentRound = LoadInt(Constant::KEY_ROUND, 0, 0, kMaxRound);
    currentMoneyPerLevel = LoadInt(Constant::KEY_CURRENT_MONEY_LEVEL, 200, 0, kMaxMoneyPerLevel);
    currentItemBonus = s.getString(Constant::KEY_CURRENT_ITEM_BONUS, "");
    currentTypeItem = TypeItem(s.getInt(Constant::KEY_CURRENT__TYPE_ITEM_BONUS, 0));
    listHat = LoadList(Constant::KEY_SAVE_HAT);
    listSkin = LoadList(Constant::KEY_SAVE_SKIN);
    LoadDataFromMainData();
    currentSkin = GetSkinData(s.getInt(Constant::KEY_SKIN, -1));
    SaveSkins();
}

namespace {

// By position only: a new build may add entries at the end and change prices and
// advertisement totals; what the player owns and watched stays.
void mergeCatalogue(const ListItemData& catalogue, ListItemData& saved) {
    for (size_t i = 0; i < catalogue.data.size(); ++i) {
        const ItemData& entry = *catalogue.data[i];
        if (i == saved.data.size()) {
            saved.data.push_back(std::make_shared<ItemData>(entry));
        } else {
            ItemData& mine = *saved.data[i];
            mine.price = entry.price;
            // A stored count can be anything: the difference saturates rather than wraps.
            mine.numAds = int(std::clamp((long long)entry.numAds - mine.numAdsWatched, (long long)INT_MIN,
                                         (long long)INT_MAX));
        }
    }
}

}  // namespace

void GameManager::LoadDataFromMainData() {
    if (!ItemDataManager::Instance) {
        engine::Log::error("GameManager.LoadDataFromMainData: there is no ItemDataManager; the saved lists stay as saved");
        return;
    }
    if (!listHat) listHat = std::make_shared<ListItemData>();
    if (!listSkin) listSkin = std::make_shared<ListItemData>();
    mergeCatalogue(ItemDataManager::Instance->listHat, *listHat);
    mergeCatalogue(ItemDataManager::Instance->listSkin, *listSkin);
}

// Leaves the hat and skin lists out: an unlock or a watched advertisement needs SaveHats or
// SaveSkins as well.
void GameManager::SaveInfo() {
    engine::SettingsStore& s = store();
    s.setInt(Constant::KEY_MONEY, currentMoney);
    s.setInt(Constant::KEY_LEVEL, currentLevel);
    s.setInt(Constant::KEY_ROUND, currentRound);
    s.setInt(Constant::KEY_CURRENT_MONEY_LEVEL, currentMoneyPerLevel);
    s.setInt(Constant::KEY_BONUS, processBonus);
    s.setString(Constant::KEY_CURRENT_ITEM_BONUS, currentItemBonus);
    s.setInt(Constant::KEY_HAT, currentHat ? currentHat->id : 0);
    s.setInt(Constant::KEY_SKIN, currentSkin ? currentSkin->id : 0);
    s.flush();
}

void GameManager::SaveHats() {
    store().setString(Constant::KEY_SAVE_HAT, listHat ? listHat->ToJson() : ListItemData().ToJson());
    store().flush();
}

void GameManager::SaveSkins() {
    store().setString(Constant::KEY_SAVE_SKIN, listSkin ? listSkin->ToJson() : ListItemData().ToJson());
    store().flush();
}

void GameManager::PassLevel() {
    currentLevel = currentLevel + 1;
    if (currentLevel >= 6) {
        currentLevel = 1;
        if (currentRound < kMaxRound) currentRound = currentRound + 1;
    }
    SaveInfo();
}

// Saturates: money never wraps round to a debt, nor goes below nothing.
void GameManager::GetMoney(int amount) {
    currentMoney = int(std::clamp((long long)currentMoney + amount, 0LL, (long long)INT_MAX));
}

std::shared_ptr<ItemData> GameManager::GetSkinData(int id) const {
    if (!listSkin) return nullptr;
    for (const auto& item : listSkin->data)
        if (item->id == id) return item;
    return nullptr;
}

// ---- boot and scene flow ----

void GameManager::ChangeSceneNow(const std::string& scene) {
    // A name outside the scene list (a debug level beyond 5) must not end the game.
    if (!world().content().hasScene(scene)) {
        engine::Log::error("GameManager: there is no scene named \"" + scene + "\"; staying in \"" +
                           world().activeSceneName() + "\"");
        return;
    }
    world().loadScene(scene);
}

void GameManager::LoadScenenAsync() { ChangeSceneNow("Level_" + std::to_string(currentLevel)); }

void GameManager::LoadScenenAsync(float time, std::string scene) { StartChangeScene(time, scene); }

engine::Sequence GameManager::CoChangeScene(float time, std::string scene) {
    co_await engine::wait(time);
    // Reset after the wait and before the scene check, so normal speed returns even when the scene
    // name is refused.
    world().clock.timeScale = 1;
    ChangeSceneNow(scene);
}

void GameManager::applySavedMute() {
    world().system<engine::Audio>().setMasterVolume(store().getInt(Constant::KEY_MUTE, 0) > 0 ? 0.0f : 1.0f);
    GameSettings::Of(world()).ApplyVolumes();
}

void GameManager::StartChangeScene(float time, const std::string& scene) { startSequence(CoChangeScene(time, scene)); }

namespace {

void advanceBar(float amount) {
    if (SplashScreen::Instance) SplashScreen::Instance->AddProgress(amount);
    else engine::Log::error("boot: there is no splash screen to show the progress");
}

}  // namespace

engine::Sequence GameManager::Boot() {
    // A run started at the splash, past the loader that waits for a store another
    // program holds locked, still starts from the saved progress, never the defaults.
    while (store().waitingForFile()) co_await engine::nextFrame();
    // One short wait, made once and reused for each of the short steps.
    engine::WaitSeconds shortWait = engine::wait(0.1);
    world().clock.targetFrameRate = 300;
    // The splash already has music: a muted player must not hear it.
    applySavedMute();
    if (ItemDataManager::Instance) ItemDataManager::Instance->LoadData();
    else engine::Log::error("boot: there is no ItemDataManager to load the catalogues");
    co_await shortWait;

    advanceBar(0.1f);
    co_await shortWait;

    advanceBar(0.1f);
    BootService::start(world(), BootService::Step::Advertising);
    co_await shortWait;

    advanceBar(0.1f);
    co_await shortWait;

    advanceBar(0.1f);
    BootService::start(world(), BootService::Step::Analytics);
    co_await shortWait;

    advanceBar(0.1f);
    if (itemShopManager) itemShopManager->LoadItem();
    else engine::Log::error("boot: the game manager has no shop screen to build its cards");
    co_await engine::wait(3);

    advanceBar(0.2f);
    applySavedMute();
    LoadData();
    LoadScenenAsync();
}
