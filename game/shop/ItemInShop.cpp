/*
 * Binds one shop card to an item record and carries out its buttons. SetState must come first,
 * since the buying, ad and equip handlers do nothing without an item. Buying takes money at once,
 * while the ad button counts down in a later callback; both end in GetItem, which unlocks the
 * record and saves its list, followed by UpdateUI. Equip and Remove change the game manager's
 * current item and let ItemShopManager update the other card and the model.
 */
#include "game/shop/ItemInShop.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/services/AdManager.h"
#include "game/shop/ItemShopManager.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(ItemInShop) {
    t.method("UpdateUI", &ItemInShop::UpdateUI);
    t.method("OnClickBuy", &ItemInShop::OnClickBuy);
    t.method("OnClickAds", &ItemInShop::OnClickAds);
    t.method("OnWatchAdsDone", &ItemInShop::OnWatchAdsDone);
    t.method("OnClickEquip", &ItemInShop::OnClickEquip);
    t.method("OnClickRemove", &ItemInShop::OnClickRemove);
    t.method("OnClickReview", &ItemInShop::OnClickReview);
}

namespace {

void show(const engine::Ref<engine::Object>& o, bool visible) {
    if (o) o->setActive(visible);
}

// The component version switches the whole object that carries the component, so a hidden button
// disappears instead of merely being disabled.
template <class C>
void show(const engine::Ref<C>& c, bool visible) {
    if (c) c->object().setActive(visible);
}

}  // namespace

void ItemInShop::SetState(std::shared_ptr<ItemData> data, TypeItemShop kind) {
    item = std::move(data);
    type = kind;
    if (!item) return;
    NameControls();
    if (txtPrice) txtPrice->setText(std::to_string(item->price));
    if (txtNumAd) txtNumAd->setText(std::to_string(item->numAds));
    show(buyGroup, !item->unlocked);
    show(useGroup, item->unlocked);
    GameManager* gm = GameManager::Instance.get();
    if (icon && gm) icon->sprite = gm->GetSprite(item->name, type);
    // Without a game manager the texts and groups are already right, but there is no worn item to
    // compare with.
    if (!gm) return;

    std::shared_ptr<ItemData> worn;
    if (type == TypeItemShop::Skin) {
        // An id below 0 means no skin is worn: OnClickRemove sets the record for -1. The Equip and
        // Remove buttons then stay as they were. Hats use a different bound, below 1.
        if (!gm->currentSkin || gm->currentSkin->id < 0) return;
        worn = gm->currentSkin;
    } else if (type == TypeItemShop::Hat) {
        if (!gm->currentHat || gm->currentHat->id < 1) return;
        worn = gm->currentHat;
    } else {
        return;
    }
    const bool wearing = item->id == worn->id;
    show(equipButton, !wearing);
    show(removeButton, wearing);
    // The worn card registers itself, so that ChangeSkin can later turn its Remove button back
    // into Equip when another skin is chosen.
    if (wearing && ItemShopManager::Instance) {
        if (type == TypeItemShop::Skin) ItemShopManager::Instance->currentSkin = this;
        else ItemShopManager::Instance->currentHat = this;
    }
}

void ItemInShop::NameControls() {
    object().name = "Card_" + item->name;
    auto rename = [&](engine::Object* o, const char* what) {
        if (o) o->name = std::string(what) + "_" + item->name;
    };
    if (buyGroup) {
        std::vector<engine::ui::Button*> buttons;
        buyGroup->getComponentsInChildren<engine::ui::Button>(buttons, true);
        // The ad button is left out because it gets its own prefix below. For an item named Dado
        // the results are Buy_Dado and Ads_Dado.
        for (engine::ui::Button* b : buttons)
            if (b != adsButton.get()) rename(&b->object(), "Buy");
    }
    if (adsButton) rename(&adsButton->object(), "Ads");
    if (equipButton) rename(&equipButton->object(), "Equip");
    if (removeButton) rename(&removeButton->object(), "Remove");
}

void ItemInShop::UpdateUI() {
    if (!item) return;
    if (txtNumAd) txtNumAd->setText(std::to_string(item->numAds));
    show(buyGroup, !item->unlocked);
    show(useGroup, item->unlocked);
}

void ItemInShop::SaveList() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (type == TypeItemShop::Skin) gm->SaveSkins();
    else if (type == TypeItemShop::Hat) gm->SaveHats();
}

// Changes the record and the save but not the card, so callers follow it with UpdateUI.
void ItemInShop::GetItem() {
    if (!item) return;
    item->unlocked = true;
    SaveList();
}

void ItemInShop::OnClickBuy() {
    GameManager* gm = GameManager::Instance.get();
    // Money equal to the price is enough: 500 against a price of 500 passes and leaves 0.
    if (!gm || !item || gm->currentMoney < item->price) return;
    gm->currentMoney -= item->price;
    Moments::Play(world(), Moment::Purchase, object().position());
    GetItem();
    UpdateUI();
    gm->SaveInfo();
}

void ItemInShop::OnClickAds() {
    if (!AdManager::Instance) return;
    engine::Ref<ItemInShop> self(this, lifeToken());
    // The card may be gone (its scene never is, but be safe) by the time the reward comes.
    AdManager::Instance->ShowRewardAd(
        TypeReward::Item,
        [self] {
            if (self) self->OnWatchAdsDone();
        },
        nullptr);
}

// With numAds 2 the first reward stores 1 and the card stays locked; the second brings it to 0 and
// GetItem unlocks it. Either branch saves the list, so progress is kept after each advertisement.
void ItemInShop::OnWatchAdsDone() {
    if (!item) return;
    // A stored list may hold counts at the int's ends: they stay there.
    if (item->numAds > INT_MIN) item->numAds -= 1;
    if (item->numAdsWatched < INT_MAX) item->numAdsWatched += 1;
    if (item->numAds <= 0) GetItem();
    else SaveList();
    UpdateUI();
}

void ItemInShop::OnClickEquip() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !item) return;
    if (type == TypeItemShop::Skin) {
        // Set before ChangeSkin, whose onChangeSkin callback may read the current skin.
        gm->currentSkin = item;
        if (ItemShopManager::Instance) ItemShopManager::Instance->ChangeSkin(this);
    } else if (type == TypeItemShop::Hat) {
        gm->currentHat = item;
    }
    // Must follow ChangeSkin. After Remove the shop still remembers this card as the worn one, so
    // equipping it again makes ChangeSkin show its Equip button; these two lines put that right.
    show(equipButton, false);
    show(removeButton, true);
    gm->SaveInfo();
}

void ItemInShop::OnClickRemove() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (type == TypeItemShop::Skin) {
        // Set before ChangeSkin(nullptr), which has no card to read and loads the model from the
        // game manager's current skin.
        gm->currentSkin = gm->GetSkinData(-1);
        if (ItemShopManager::Instance) ItemShopManager::Instance->ChangeSkin(nullptr);
    }
    show(equipButton, true);
    show(removeButton, false);
    gm->SaveInfo();
}

// Only looks change: neither the worn skin nor the save is touched. The frame goes on first, and
// PreviewSkin then takes it off the card previewed before.
void ItemInShop::OnClickReview() {
    show(border, true);
    if (type == TypeItemShop::Skin && ItemShopManager::Instance) ItemShopManager::Instance->PreviewSkin(this);
}
