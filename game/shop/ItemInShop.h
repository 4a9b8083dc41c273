#pragma once
// One card of the shop: the item's icon, its price or the advertisements still to
// watch while it is locked, Equip or Remove once it is owned, and a frame while it is
// previewed. The bound record is the game manager's own, so changes reach the save.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ItemData.h"
#include "game/core/TypeItemShop.h"

class ItemInShop : public engine::Component {
public:
    engine::Ref<engine::Object> buyGroup;
    engine::Ref<engine::Object> useGroup;
    engine::Ref<engine::Object> lockGroup;
    engine::Ref<engine::Object> border;
    engine::Ref<engine::ui::Text> txtPrice;
    engine::Ref<engine::ui::Text> txtNumAd;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> equipButton;
    engine::Ref<engine::ui::Button> removeButton;
    std::shared_ptr<ItemData> item;
    // Not a scene field: "type" names the component in scene files. Set by SetState.
    TypeItemShop type = TypeItemShop::Skin;
    float currentTime = 0;

    template <class F>
    void fields(F& f) {
        f("buyGroup", buyGroup);
        f("useGroup", useGroup);
        f("lockGroup", lockGroup);
        f("border", border);
        f("txtPrice", txtPrice);
        f("txtNumAd", txtNumAd);
        f("icon", icon);
        f("adsButton", adsButton);
        f("equipButton", equipButton);
        f("removeButton", removeButton);
        f("currentTime", currentTime);
    }

    void SetState(std::shared_ptr<ItemData> data, TypeItemShop kind);
    void UpdateUI();
    void GetItem();

    void OnClickBuy();
    void OnClickAds();
    void OnWatchAdsDone();
    void OnClickEquip();
    void OnClickRemove();
    void OnClickReview();

private:
    // The card's controls are named after the bound item ("Buy_Varnok", ...), so input
    // scripts and tests can press one card's button by name.
    void NameControls();
    void SaveList();
};
