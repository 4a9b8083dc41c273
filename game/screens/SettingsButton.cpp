/*
 * Opens the settings panel on a click, except once the level's outcome is decided; where there is
 * no GUIManager that check is passed over.
 */
#include "game/screens/SettingsButton.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/GUIManager.h"
#include "game/screens/SettingsPanel.h"

REGISTER_COMPONENT(SettingsButton) { t.method("OnClick", &SettingsButton::OnClick); }

void SettingsButton::OnClick() {
    if (GUIManager::Instance && GUIManager::Instance->OutcomeDecided()) return;
    if (SettingsPanel::Instance) SettingsPanel::Instance->Show();
}
