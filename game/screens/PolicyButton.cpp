/*
 * Hands the click to OutsidePage, which only logs a warning when no address is set.
 */
#include "game/screens/PolicyButton.h"

#include "engine/core/ComponentRegistry.h"
#include "game/screens/OutsidePage.h"

REGISTER_COMPONENT(PolicyButton) { t.method("OnClick", &PolicyButton::OnClick); }

void PolicyButton::OnClick() { OutsidePage::OpenPrivacyPage(world()); }
