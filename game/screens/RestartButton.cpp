/*
 * Reloads the active scene by name, then asks for an interstitial if there is an AdManager; the
 * restart does not wait for it.
 */
#include "game/screens/RestartButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/services/AdManager.h"

REGISTER_COMPONENT(RestartButton) { t.method("OnClick", &RestartButton::OnClick); }

void RestartButton::OnClick() {
    world().loadScene(world().activeSceneName());
    if (AdManager::Instance) AdManager::Instance->ShowInterstitial();
}
