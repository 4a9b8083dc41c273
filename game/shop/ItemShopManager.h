#pragma once
// The shop screen: one card per skin of the saved list, built one per frame at boot
// and kept beneath the persistent root. Opening it rebinds the cards to the list,
// puts the featured skins first, turns the light for the preview character and shows
// the banner; closing it restores the light and dresses the level's characters.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/core/time/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/ShopCards.h"

class ItemInShop;
class PreviewModel;

class ItemShopManager : public engine::Component, public ShopCards {
public:
    static engine::Ref<ItemShopManager> Instance;

    engine::Ref<engine::Object> itemPrefabs;
    engine::Ref<engine::Object> contentHats;
    engine::Ref<engine::Object> contentSkins;
    engine::Ref<engine::Object> shopObj;
    engine::Ref<engine::Object> root;
    engine::Ref<ItemInShop> currentHat;
    engine::Ref<ItemInShop> currentSkin;
    engine::Ref<ItemInShop> currentPreview;
    engine::Ref<PreviewModel> previewModel;
    std::vector<engine::Ref<engine::Object>> pools;
    std::function<void()> onChangeHat;
    std::function<void()> onChangeSkin;
    // Leaving the shop: the level's HUD sets this to bring its buttons back.
    std::function<void()> onBack;
    engine::Vec3 angleLight{50, 30, 0};
    engine::Ref<engine::Object> lightTranform;
    engine::Vec3 originAngleLight{0, 0, 0};
    // The balance shown in the shop's top bar while it is open.
    engine::Ref<engine::ui::Text> txtMoney;

    template <class F>
    void fields(F& f) {
        f("itemPrefabs", itemPrefabs);
        f("contentHats", contentHats);
        f("contentSkins", contentSkins);
        f("shopObj", shopObj);
        f("root", root);
        f("currentHat", currentHat);
        f("currentSkin", currentSkin);
        f("currentPreview", currentPreview);
        f("previewModel", previewModel);
        f("pools", pools);
        f("angleLight", angleLight);
        f("lightTranform", lightTranform);
        f("originAngleLight", originAngleLight);
        f("txtMoney", txtMoney);
    }

    void awake() override;
    void update() override;
    void onDestroy() override;

    void LoadItem() override;
    engine::Sequence InitItem();
    void Show();
    void SetState();
    void ChangeSkin(ItemInShop* card);
    void PreviewSkin(ItemInShop* card);
    void ChangeHat(ItemInShop* card);
    void PreviewHats(ItemInShop* card);
    void PreviewPet(ItemInShop* card);
    void OnClickBack();

    bool isOpen() const { return root && root->activeSelf(); }

private:
    // The level's own canvases are switched off while the shop is open, so nothing of
    // the level's display shows through the preview window; closing switches back
    // exactly those.
    void HideOtherCanvases();
    void RestoreOtherCanvases();
    std::vector<engine::Ref<engine::ui::Canvas>> hiddenCanvases_;
};
