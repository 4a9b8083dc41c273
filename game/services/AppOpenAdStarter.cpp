/*
 * Asks the app-open manager for its first load when the component starts, and logs an error if
 * none is registered.
 */
#include "game/services/AppOpenAdStarter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/services/AppOpenAdManager.h"

REGISTER_COMPONENT(AppOpenAdStarter) {}

void AppOpenAdStarter::start() {
    if (AppOpenAdManager::Instance) AppOpenAdManager::Instance->LoadAd();
    else engine::Log::error("splash: there is no app-open advertisement manager to start");
}
