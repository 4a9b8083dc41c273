/*
 * Opens one of two configured addresses in the browser. Both public functions pass openSetting a
 * pointer to the settings field they want, so the checks and the warning are shared.
 */
#include "game/screens/OutsidePage.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Browser.h"
#include "engine/services/DeploymentSettings.h"

namespace {

void openSetting(engine::World& world, std::string engine::DeploymentSettings::*address, const char* what) {
    auto* settings = world.findSystem<engine::DeploymentSettings>();
    // Settings that are absent, not yet loaded or blank for this field all end in a warning, with
    // the browser left alone.
    if (!settings || !settings->loaded() || (settings->*address).empty()) {
        engine::Log::warning(std::string("no ") + what + " address in the deployment settings; nothing opened");
        return;
    }
    world.system<engine::Browser>().open(settings->*address);
}

}  // namespace

namespace OutsidePage {

void OpenStorePage(engine::World& world) { openSetting(world, &engine::DeploymentSettings::storeUrl, "store page"); }

void OpenPrivacyPage(engine::World& world) {
    openSetting(world, &engine::DeploymentSettings::privacyUrl, "privacy policy");
}

}  // namespace OutsidePage
