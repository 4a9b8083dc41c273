/*
 * Runs the shop screen: builds one card per skin, opens and closes the screen, and keeps the
 * preview model in step with the cards. LoadItem builds the cards over several frames; each Show
 * then binds the existing ones afresh, turns the scene light and disables other canvases. Cards
 * call back through ChangeSkin and PreviewSkin, which use currentSkin and currentPreview to reset
 * the card chosen before. OnClickBack undoes what Show did to light and canvases, then dresses the
 * level's characters.
 */
#include "game/shop/ItemShopManager.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdOverlay.h"
#include "game/core/GameManager.h"
#include "game/services/AdManager.h"
#include "game/shop/ItemInShop.h"
#include "game/shop/LoadSkin.h"
#include "game/shop/PreviewModel.h"

engine::Ref<ItemShopManager> ItemShopManager::Instance;

REGISTER_COMPONENT(ItemShopManager) {
    t.method("LoadItem", &ItemShopManager::LoadItem);
    t.method("Show", &ItemShopManager::Show);
    // The cast picks the overload without parameters, as a bare name would be ambiguous among
    // several.
    t.method("SetState", static_cast<void (ItemShopManager::*)()>(&ItemShopManager::SetState));
    t.method("OnClickBack", &ItemShopManager::OnClickBack);
}

void ItemShopManager::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

// The check matters for a duplicate destroyed in awake: its end must not clear the reference to
// the manager that stays.
void ItemShopManager::onDestroy() {
    // Cards and models are owned by the object tree and go with it; nothing to free.
    if (Instance.get() == this) Instance.reset();
}

// The text is rewritten while the shop is open, so a purchase made by a card shows up without the
// card having to report it.
void ItemShopManager::update() {
    if (txtMoney && isOpen() && GameManager::Instance)
        txtMoney->setText(std::to_string(GameManager::Instance->currentMoney));
}

void ItemShopManager::LoadItem() { startSequence(InitItem()); }

engine::Sequence ItemShopManager::InitItem() {
    // Starts at 1, so record 0 never gets a card. SetState uses the same offset, and the two must
    // change together.
    for (size_t i = 1;; ++i) {
        // Fetched anew on each pass, because the sequence resumes a frame later and the manager or
        // its list may have changed by then.
        GameManager* gm = GameManager::Instance.get();
        if (!gm || !gm->listSkin || i >= gm->listSkin->data.size()) break;
        if (!contentSkins || !itemPrefabs) {
            engine::Log::error("shop: the card template or the skin container is not set");
            break;
        }
        engine::Object* card = nullptr;
        // Takes pooled cards from the front, dropping references whose object is gone, until a
        // live one turns up or the pool is empty.
        while (!pools.empty() && !card) {
            card = pools.front().get();
            pools.erase(pools.begin());
        }
        if (card) card->setParent(contentSkins.get(), false);
        else card = &world().instantiate(*itemPrefabs, contentSkins.get());
        card->setActive(true);
        card->setLocalScale({1, 1, 1});
        const std::shared_ptr<ItemData> entry = gm->listSkin->data[i];
        engine::Log::debug(entry->name);
        if (auto* c = card->getComponent<ItemInShop>()) c->SetState(entry, TypeItemShop::Skin);
        // One card per frame spreads the cost of building a long list.
        co_await engine::nextFrame();
    }
}

void ItemShopManager::Show() {
    // Read before root is switched on, because it decides below whether the light's angle still
    // needs saving.
    const bool wasOpen = isOpen();
    SetState();
    if (root) root->setActive(true);
    HideOtherCanvases();
    // Opened twice, the light's own angle is already saved; the shop angle must not replace it.
    if (engine::Object* light = wasOpen ? nullptr : world().find("Directional Light")) {
        lightTranform = light;
        originAngleLight = light->eulerAnglesWorld();
        light->setEuler(angleLight);
    }
    if (AdManager::Instance) AdManager::Instance->ShowBanner();
}

void ItemShopManager::SetState() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->listSkin || !contentSkins) return;
    // Cards are rebound by position below, so a frame left from an earlier preview
    // would now sit on another item.
    if (currentPreview && currentPreview->border) currentPreview->border->setActive(false);
    currentPreview.reset();
    for (size_t k = 0; k < contentSkins->childCount(); ++k) {
        engine::Object* child = contentSkins->child(k);
        auto* card = child->getComponent<ItemInShop>();
        // Child 0 takes record 1. With 5 records, children 0 to 3 take records 1 to 4, and a
        // further child keeps what it had.
        if (!card || k + 1 >= gm->listSkin->data.size()) continue;
        const std::shared_ptr<ItemData> entry = gm->listSkin->data[k + 1];
        card->SetState(entry, TypeItemShop::Skin);
        // Moving child k to the front shifts only the children before it, so the loop still meets
        // k + 1 next. If both names occur, the one later in the list ends up first.
        if (entry->name == "Varnok") child->setAsFirstSibling();
        if (entry->name == "Dado") child->setAsFirstSibling();
    }
    if (gm->currentSkin && previewModel) previewModel->LoadSkin(*gm->currentSkin);
}

// A card means its skin was equipped; null means the skin was removed, and the model then follows
// the game manager's current skin, which the caller has already set. onChangeSkin runs in both
// cases.
void ItemShopManager::ChangeSkin(ItemInShop* card) {
    if (card) {
        if (ItemInShop* worn = currentSkin.get()) {
            if (worn->removeButton) worn->removeButton->object().setActive(false);
            if (worn->equipButton) worn->equipButton->object().setActive(true);
        }
        currentSkin = card;
        if (previewModel && card->item) previewModel->LoadSkin(*card->item);
    } else if (GameManager::Instance && GameManager::Instance->currentSkin && previewModel) {
        previewModel->LoadSkin(*GameManager::Instance->currentSkin);
    }
    if (onChangeSkin) onChangeSkin();
}

// Moves the frame and loads the model without changing currentSkin, so a later ChangeSkin still
// finds the worn card.
void ItemShopManager::PreviewSkin(ItemInShop* card) {
    if (!card) return;
    // A second tap on the same card keeps its frame.
    if (ItemInShop* before = currentPreview.get(); before && before != card && before->border)
        before->border->setActive(false);
    if (previewModel && card->item) previewModel->LoadSkin(*card->item);
    currentPreview = card;
}

void ItemShopManager::ChangeHat(ItemInShop*) {}
void ItemShopManager::PreviewHats(ItemInShop*) {}
void ItemShopManager::PreviewPet(ItemInShop*) {}

void ItemShopManager::OnClickBack() {
    if (engine::Object* light = lightTranform.get()) light->setEuler(originAngleLight);
    if (root) root->setActive(false);
    RestoreOtherCanvases();
    // Every character of the level wears the skin, not only the first one found; a
    // switched-off dresser (a rival's ragdoll) leaves its character as it is.
    for (LoadSkin* dresser : world().findComponents<LoadSkin>(true))
        if (dresser->enabled()) dresser->LoadCurrentSkin();
    if (onBack) onBack();
}

void ItemShopManager::HideOtherCanvases() {
    // Starting from the restored state rebuilds the list, so a second Show with no OnClickBack in
    // between does not list a canvas twice.
    RestoreOtherCanvases();
    engine::Object* own = object().root();
    for (engine::ui::Canvas* c : world().findComponents<engine::ui::Canvas>()) {
        engine::Object* top = c->object().root();
        // Canvases that are already disabled are not recorded, so closing the shop does not switch
        // on something that was off before it opened.
        if (top == own || !c->enabled()) continue;
        // Advertisements keep their own layer above everything.
        if (top->getComponent<engine::AdOverlay>() || top->name == engine::AdOverlay::kBannerName ||
            top->name == engine::AdOverlay::kObjectName)
            continue;
        c->setEnabled(false);
        // The life token lets RestoreOtherCanvases pass over a canvas destroyed while the shop was
        // open.
        hiddenCanvases_.emplace_back(c, c->lifeToken());
    }
}

void ItemShopManager::RestoreOtherCanvases() {
    for (auto& c : hiddenCanvases_)
        if (c) c->setEnabled(true);
    hiddenCanvases_.clear();
}
