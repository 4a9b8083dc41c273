/*
 * Drives the level's play, settings and shop buttons and its header, and shuts them down once the
 * level is decided. The scene's HudLevel picks the header in start and later receives the play
 * press. The shop calls back through onBack, which shows the settings and shop buttons again.
 * HideIngamePanel sets a flag that nothing here clears, so OnClickSkin stays shut for the rest of
 * this object's life.
 */
#include "game/level/GUIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/level/HudLevel.h"
#include "game/level/LevelOverlay.h"
#include "game/shop/ItemShopManager.h"

engine::Ref<GUIManager> GUIManager::Instance;

REGISTER_COMPONENT(GUIManager) {
    t.method("OnClickStartGame", &GUIManager::OnClickStartGame);
    t.method("OnClickSkin", &GUIManager::OnClickSkin);
    t.method("HideIngamePanel", &GUIManager::HideIngamePanel);
    t.method("HideButton", &GUIManager::HideButton);
}

void GUIManager::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
    // Hooked only if the shop has set its Instance by now. The callback holds a Ref and tests it,
    // as it can be called after this HUD has gone.
    if (ItemShopManager::Instance)
        ItemShopManager::Instance->onBack = [self = engine::Ref<GUIManager>(this)] {
            if (self) self->HideButton(true);
        };
}

HudLevel* GUIManager::level() const { return world().findComponent<HudLevel>(); }

void GUIManager::start() {
    // Without a level the header counts as Unchanged: the target panel is hidden, but the title
    // keeps the state the scene gave it.
    const HudLevel* shown = level();
    const HudLevel::Header header = shown ? shown->hudHeader() : HudLevel::Header::Unchanged;
    if (PanelItem) PanelItem->setActive(header == HudLevel::Header::Targets);
    if (header != HudLevel::Header::Unchanged && titleGame)
        titleGame->object().setActive(header == HudLevel::Header::Title);
}

void GUIManager::onDestroy() {
    // Nothing here holds assets of its own: the scene's go with the scene.
    if (Instance.get() == this) Instance.reset();
}

void GUIManager::SetTitle(const std::string& text) {
    if (titleGame) titleGame->setText(text);
}

void GUIManager::OnClickStartGame() {
    if (HudLevel* shown = level()) shown->OnPlayPressed();
    if (playButton) playButton->setActive(false);
}

void GUIManager::OnClickSkin() {
    if (outcomeDecided_) return;
    if (ItemShopManager::Instance) engine::ComponentRegistry::call(*ItemShopManager::Instance, "Show");
}

void GUIManager::HideIngamePanel() {
    if (retryButtonObj) retryButtonObj->setActive(false);
    // The results screen follows in a moment; nothing may stay open over it.
    outcomeDecided_ = true;
    if (ItemShopManager::Instance && ItemShopManager::Instance->isOpen()) ItemShopManager::Instance->OnClickBack();
    for (LevelOverlay* panel : world().findComponents<LevelOverlay>()) panel->Hide();
    // Disabled rather than hidden: a later HideButton(true) can show these buttons again but does
    // not make them clickable.
    for (const auto& button : {buttonSetting, buttonShop})
        if (auto* b = button ? button->getComponent<engine::ui::Button>() : nullptr) b->interactable = false;
}

// True shows both buttons and false hides them; without a settings button the shop button is left
// alone too.
void GUIManager::HideButton(bool visible) {
    if (!buttonSetting) return;
    buttonSetting->setActive(visible);
    if (buttonShop) buttonShop->setActive(visible);
}
