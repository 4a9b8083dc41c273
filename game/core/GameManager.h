#pragma once
// The long-lived game manager: the player's progress and wardrobe, their settings-store
// keys, the boot sequence and scene changes. It lives beneath the persistent root, so
// its fields and its running sequences carry over every scene change.
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"  // the material field codec
#include "engine/core/time/Sequence.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/GameState.h"
#include "game/core/ItemData.h"
#include "game/core/ListItemData.h"
#include "game/core/LoseCause.h"
#include "game/core/ShopCards.h"
#include "game/core/TypeItem.h"
#include "game/core/TypeItemShop.h"

namespace engine {
class SettingsStore;
}
class PlayerControl;

class GameManager : public engine::Component {
public:
    static engine::Ref<GameManager> Instance;
    // Bounds of saved numbers: the level label (level + 5 x round) and the win
    // screen's reward (five times the level's money) must fit an int.
    static constexpr int kMaxRound = (INT_MAX - 5) / 5;
    static constexpr int kMaxMoneyPerLevel = INT_MAX / 5;

    GameState gameState = GameState::Start;
    int currentMoney = 0;
    int processBonus = 0;
    int currentLevel = 0;
    int currentRound = 0;
    int currentMoneyPerLevel = 200;
    int maxRound = 0;
    std::string currentItemBonus;
    // Art that belongs to items: sprites named like the hat and skin records and like
    // the mission items, skin looks by name, hat templates named by hat id.
    engine::ui::SpriteAtlasRef hatsSpriteAtlas;
    engine::ui::SpriteAtlasRef SkinsSpriteAtlas;
    engine::ui::SpriteAtlasRef iconItemSpriteAtlas;
    std::vector<std::shared_ptr<engine::Material>> listTextureSkin;
    std::vector<engine::Prefab> listHatsPrefabs;
    engine::Ref<engine::Object> rootHats;
    engine::Ref<PlayerControl> player;
    std::shared_ptr<ItemData> currentSkin;
    std::shared_ptr<ItemData> currentHat;
    TypeItem currentTypeItem = TypeItem::Take;
    std::shared_ptr<ListItemData> listHat;
    std::shared_ptr<ListItemData> listSkin;
    // The shop screen (ItemShopManager) whose cards the boot builds.
    engine::Ref<ShopCards> itemShopManager;
    engine::Ref<engine::Object> noticePanel;
    // Taken items fade out through copies of this.
    std::shared_ptr<engine::Material> matTranparent;
    // How the last level was lost (NoteLoss); the lose screen's title tells it.
    LoseCause loseCause = LoseCause::Caught;

    template <class F>
    void fields(F& f) {
        f("maxRound", maxRound);
        f("hatsSpriteAtlas", hatsSpriteAtlas);
        f("SkinsSpriteAtlas", SkinsSpriteAtlas);
        f("iconItemSpriteAtlas", iconItemSpriteAtlas);
        f("listTextureSkin", listTextureSkin);
        f("listHatsPrefabs", listHatsPrefabs);
        f("rootHats", rootHats);
        f("itemShopManager", itemShopManager);
        f("noticePanel", noticePanel);
        f("matTranparent", matTranparent);
    }

    void awake() override;
    void start() override;

    // ---- saved state ----
    void LoadData();
    void SaveInfo();
    void SaveHats();
    void SaveSkins();
    void LoadDataFromMainData();
    void PassLevel();
    void GetMoney(int amount);
    std::shared_ptr<ItemData> GetSkinData(int id) const;

    // ---- art lookups (first match in list order; misses give none) ----
    engine::ui::Sprite GetSprite(const std::string& name, TypeItemShop type) const;
    // By identity: the record itself must be in a saved list, an equal copy is not.
    engine::ui::Sprite GetSprite(const ItemData& item) const;
    engine::ui::Sprite GetSpriteIconItem(const std::string& name) const;
    std::shared_ptr<ItemData> GetHatData(int id) const;
    // The hat template whose object name is the id in decimal; empty when none.
    engine::Prefab GetHat(int id) const;
    std::shared_ptr<engine::Material> GetTexture(const std::string& name) const;
    void ReturnHat(engine::Object& hat);

    // ---- boot and scene flow ----
    // The scene of the current level, at the end of this frame.
    void LoadScenenAsync();
    void LoadScenenAsync(float time, std::string scene);
    // Waits `time`, sets the time scale to 1 and loads `scene`. Start it on the game
    // manager (StartChangeScene) so that it outlives the scene that asked for it.
    engine::Sequence CoChangeScene(float time, std::string scene);
    void StartChangeScene(float time, const std::string& scene);
    engine::Sequence Boot();

private:
    engine::SettingsStore& store();
    // A stored list that is not a list: kept aside under another key, logged, and the
    // list rebuilt from the catalogue by the merge.
    std::shared_ptr<ListItemData> LoadList(const char* key);
    // A saved number outside lo..hi: kept aside, logged, and replaced in the store by
    // `outside` (or the nearest bound).
    int LoadInt(const char* key, int defaultValue, int lo, int hi, std::optional<int> outside = {});
    void ChangeSceneNow(const std::string& scene);
    void applySavedMute();
};
