/*
 * Assembles the shop and everything it talks to without loading a scene. The constructor's order
 * matters: the store is opened and the catalogue filled before the game manager loads its data,
 * and the shop's references are set before the first step. Tests then call buildCards, look cards
 * up by position or skin name, and read visible state through the static helpers. Cards are copies
 * of one template, and the preview and the level character each have a full set of models.
 */
#pragma once
// A persistent root with a game manager (its boot sequence off), a skin catalogue, an ad
// manager with a notice panel, and the shop with a card template, a preview character
// and a level character built in code. Constructing a second fixture on the same
// folder is a restart: the store is read back, nothing else survives.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ItemDataManager.h"
#include "game/screens/NoticePanel.h"
#include "game/services/AdManager.h"
#include "game/shop/ItemInShop.h"
#include "game/shop/ItemShopManager.h"
#include "game/shop/LoadSkin.h"
#include "game/shop/PreviewModel.h"
#include "support/EngineWorld.h"

// The names of the shipped catalogue, by index; "Default" (index 0) is the id -1 look.
inline const std::vector<std::string> kSkinNames = {"Default", "Ironman", "Deadpool", "Thanos", "X_man", "Varnok",
                                                    "Ninja",   "Robo",    "Pirate",   "Dado",  "Zombie"};

// The world owns the objects and components; the pointers here only refer to them and are good for
// as long as the fixture lives.
struct ShopFixture {
    testsupport::EngineWorld world{5};
    GameManager* game = nullptr;
    ItemDataManager* catalogue = nullptr;
    AdManager* ads = nullptr;
    ItemShopManager* shop = nullptr;
    PreviewModel* preview = nullptr;
    LoadSkin* character = nullptr;
    engine::Object* notice = nullptr;
    engine::Object* contentSkins = nullptr;
    engine::Object* root = nullptr;

    // Catalogue entry i gets id i (index 0 gets -1), the name kSkinNames[i], price
    // 100 * i and `ads[i]` advertisements (0 when `ads` is shorter).
    explicit ShopFixture(const std::filesystem::path& dataDir, std::vector<int> adsPerEntry = {}) {
        // Comes first because LoadData below reads from this folder. On a folder used before, it
        // brings back the previous session.
        store().open(dataDir);
        engine::Object& keep = world.createObject("Keep");
        // The services, catalogue and shop hang under this root, so a scene change does not take
        // them away.
        world.dontDestroyOnLoad(keep);
        catalogue = keep.addComponent<ItemDataManager>();
        for (size_t i = 0; i < kSkinNames.size(); ++i) {
            auto e = std::make_shared<ItemData>();
            // Apart from entry 0, id and index are equal, so a test can ask for GetSkinData(3) and
            // get Thanos at price 300.
            e->id = i == 0 ? -1 : int(i);
            e->name = kSkinNames[i];
            // Only the default look is owned at the start; any other unlock has to be earned or
            // loaded.
            e->unlocked = i == 0;
            e->price = 100 * int(i);
            e->numAds = i < adsPerEntry.size() ? adsPerEntry[i] : 0;
            e->typeItem = 1;
            // The list holds shared pointers, which lets cards and the worn skin refer to the very
            // same record.
            catalogue->listSkin.data.push_back(e);
        }
        notice = &world.createObject("NoticePanel", &keep);
        notice->addComponent<NoticePanel>();
        // Starts hidden, so a test can tell from its active flag that something opened it.
        notice->setActive(false);
        ads = keep.addComponent<AdManager>();
        game = keep.addComponent<GameManager>();
        game->setEnabled(false);  // no boot sequence: the test drives the loads
        game->noticePanel = notice;
        // Needs the filled catalogue: saved unlocks and advertisement counts are put over the
        // starting values given above.
        game->LoadData();

        engine::Object& shopObject = world.createObject("Shop", &keep);
        shop = shopObject.addComponent<ItemShopManager>();
        // The panel is a child of the manager's object and not the object itself, so hiding the
        // panel leaves the manager active.
        root = &world.createObject("ShopPanel", &shopObject);
        contentSkins = &world.createObject("ContentSkins", root);
        shop->root = root;
        shop->contentSkins = contentSkins;
        // The template's parent is the shop object, not contentSkins; otherwise it would be
        // counted as a card.
        shop->itemPrefabs = &makeCardTemplate(shopObject);
        engine::Object& previewObject = world.createObject("PreviewCharacter", root);
        preview = previewObject.addComponent<PreviewModel>();
        preview->listSkins = makeModels(previewObject);
        shop->previewModel = preview;
        // The preview character sits under this panel, so it goes out of view and comes back
        // together with the shop.
        root->setActive(false);

        // A character of the level scene.
        engine::Object& guard = world.createObject("Guard");
        character = guard.addComponent<LoadSkin>();
        character->listSkins = makeModels(guard);
        // One frame lets the components start, which dresses the character in the loaded skin
        // before the test begins.
        step();
    }

    engine::SettingsStore& store() { return world.system<engine::SettingsStore>(); }
    void step() { world.step(); }
    void run(double seconds) { world.run(seconds); }

    // Builds every card (one per frame).
    void buildCards() {
        shop->LoadItem();
        // LoadItem makes the first of the 10 cards at once, so nine frames would do; the 13 steps
        // taken leave a margin.
        for (size_t i = 0; i < kSkinNames.size() + 2; ++i) step();
    }

    ItemInShop* cardAt(size_t k) { return contentSkins->child(k)->getComponent<ItemInShop>(); }
    // Matches the item a card shows at this moment. Since an opening can rebind cards, a pointer
    // obtained before Show may stand for another skin afterwards. Returns null when no card shows
    // that name, for example before buildCards.
    ItemInShop* card(const std::string& skin) {
        for (size_t k = 0; k < contentSkins->childCount(); ++k)
            if (ItemInShop* c = cardAt(k); c->item && c->item->name == skin) return c;
        return nullptr;
    }
    // Expects a bound item on every card, unlike card(), which skips cards without one.
    std::vector<std::string> cardOrder() {
        std::vector<std::string> out;
        for (size_t k = 0; k < contentSkins->childCount(); ++k) out.push_back(cardAt(k)->item->name);
        return out;
    }
    static std::string shown(const engine::Ref<engine::Object>& model) { return model ? model->name : "(none)"; }
    // Looks at the object's own flag only, so a button counts as visible even when its group or
    // the whole panel is hidden. A null component counts as not visible.
    static bool visible(const engine::Component* c) { return c && c->object().activeSelf(); }
    // Gives names in list order, so comparing with a one-element list proves both which model is
    // shown and that no other is.
    static std::vector<std::string> activeModels(const std::vector<engine::Ref<engine::Object>>& models) {
        std::vector<std::string> out;
        for (const auto& m : models)
            if (m && m->activeSelf()) out.push_back(m->name);
        return out;
    }

private:
    // Lays out a card in its locked state: the buy group on, the use group, Remove button and
    // frame off. The template itself is off too, so it never appears; the shop has to switch on
    // the copies it makes.
    engine::Object& makeCardTemplate(engine::Object& parent) {
        using namespace engine;
        Object& card = world.createObject("CardTemplate", &parent);
        auto* c = card.addComponent<ItemInShop>();
        Object& buy = world.createObject("BuyGroup", &card);
        Object& use = world.createObject("UseGroup", &card);
        Object& border = world.createObject("Border", &card);
        Object& buyButton = world.createObject("BuyButton", &buy);
        buyButton.addComponent<ui::Button>();
        Object& adsButton = world.createObject("AdsButton", &buy);
        Object& equip = world.createObject("EquipButton", &use);
        Object& remove = world.createObject("RemoveButton", &use);
        c->buyGroup = &buy;
        c->useGroup = &use;
        c->border = &border;
        // The price text belongs to the buy button and the advertisement count to the ads button,
        // so both vanish with the buy group once the item is owned.
        c->txtPrice = world.createObject("Price", &buyButton).addComponent<ui::Text>();
        c->txtNumAd = world.createObject("NumAd", &adsButton).addComponent<ui::Text>();
        c->icon = world.createObject("Icon", &card).addComponent<ui::Image>();
        c->adsButton = adsButton.addComponent<ui::Button>();
        c->equipButton = equip.addComponent<ui::Button>();
        c->removeButton = remove.addComponent<ui::Button>();
        border.setActive(false);
        remove.setActive(false);
        use.setActive(false);
        card.setActive(false);
        return card;
    }

    // Creates one hidden model per catalogue name under the given parent. Each body needs its own
    // set, because showing a model is a flag on the model itself and a shared one would change on
    // both bodies.
    std::vector<engine::Ref<engine::Object>> makeModels(engine::Object& parent) {
        std::vector<engine::Ref<engine::Object>> out;
        for (const auto& name : kSkinNames) {
            engine::Object& m = world.createObject(name, &parent);
            m.setActive(false);
            out.emplace_back(&m);
        }
        return out;
    }
};
