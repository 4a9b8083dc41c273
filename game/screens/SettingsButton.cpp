/*
 * Passes a click on to the current settings panel; when there is none, the click does nothing.
 */
#include "game/screens/SettingsButton.h"

#include "engine/core/ComponentRegistry.h"
#include "game/screens/SettingsPanel.h"

REGISTER_COMPONENT(SettingsButton) { t.method("OnClick", &SettingsButton::OnClick); }

void SettingsButton::OnClick() {
    if (SettingsPanel::Instance) SettingsPanel::Instance->Show();
}
