/*
 * Sets up the level's in-game interface and answers its buttons. awake claims Instance, and start
 * then chooses between the target panel and the title from the LevelManager's game type.
 * OnClickStartGame hands the start on to the LevelManager, while HideIngamePanel closes the
 * interface down once the level is decided and leaves outcomeDecided_ set, which keeps the shop
 * from opening again.
 */
#include "game/heist/GUIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraControl.h"
#include "game/heist/LevelManager.h"
#include "game/screens/SettingsPanel.h"
#include "game/shop/ItemShopManager.h"

engine::Ref<GUIManager> GUIManager::Instance;

REGISTER_COMPONENT(GUIManager) {
    t.method("OnClickStartGame", &GUIManager::OnClickStartGame);
    t.method("OnClickSkin", &GUIManager::OnClickSkin);
    t.method("HideIngamePanel", &GUIManager::HideIngamePanel);
    t.method("HideButton", &GUIManager::HideButton);
}

void GUIManager::awake() {
    // A second GUIManager removes its whole object, not just this component; the first one stays
    // in charge.
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

void GUIManager::start() {
    // Without a mission there are no targets to list, so the panel is hidden and the title is left
    // as it was.
    if (!LevelManager::Instance) {
        if (PanelItem) PanelItem->setActive(false);
        return;
    }
    const bool thief = LevelManager::Instance->typeGame == TypeGame::Thief;
    if (PanelItem) PanelItem->setActive(thief);
    if (titleGame) titleGame->object().setActive(!thief);
}

// The identity check keeps a duplicate turned away by awake from clearing the survivor's Instance.
void GUIManager::onDestroy() {
    // Nothing here holds assets of its own: the scene's go with the scene.
    if (Instance.get() == this) Instance.reset();
}

void GUIManager::SetTitle(const std::string& text) {
    if (titleGame) titleGame->setText(text);
}

bool GUIManager::RunnerLevelLive() const {
    // Looked up by type name: the runner controller lives in its own subsystem.
    for (engine::Component* c : world().findComponents<engine::Component>(true))
        if (c->typeName() == "GreenLightRedLight" && !c->isDestroying()) return true;
    return false;
}

void GUIManager::OnClickStartGame() {
    if (LevelManager::Instance) LevelManager::Instance->StartLevel();
    if (RunnerLevelLive() && CameraControl::Instance)
        CameraControl::Instance->ChangeModeCam(CameraControl::Instance->playingMode, false);
    if (playButton) playButton->setActive(false);
}

void GUIManager::OnClickSkin() {
    if (outcomeDecided_) return;
    // Show is called by its registered name, so renaming it there would break this button without
    // a compile error.
    if (ItemShopManager::Instance) engine::ComponentRegistry::call(*ItemShopManager::Instance, "Show");
}

void GUIManager::HideIngamePanel() {
    if (retryButtonObj) retryButtonObj->setActive(false);
    // The results screen follows in a moment; nothing may stay open over it.
    outcomeDecided_ = true;
    if (ItemShopManager::Instance && ItemShopManager::Instance->isOpen()) ItemShopManager::Instance->OnClickBack();
    if (SettingsPanel::Instance) SettingsPanel::Instance->Hide();
    // The buttons stay visible but stop responding; an unset reference or an object without a
    // Button is skipped.
    for (const auto& button : {buttonSetting, buttonShop})
        if (auto* b = button ? button->getComponent<engine::ui::Button>() : nullptr) b->interactable = false;
}

// The argument is the wanted visibility: true shows the buttons, false hides them.
void GUIManager::HideButton(bool visible) {
    if (!buttonSetting) return;
    buttonSetting->setActive(visible);
    if (buttonShop) buttonShop->setActive(visible);
}
