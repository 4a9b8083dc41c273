/*
 * Configures and starts the attribution client from a component's fields and the deployment
 * settings when the component starts.
 */
#include "engine/services/AttributionStarter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/DeploymentSettings.h"

namespace engine {

void AttributionStarter::start() {
    auto& client = world().system<AttributionClient>();
    // Set before startSDK, which writes the flag into its start event.
    client.setIsDebug(isDebug);
    const auto* deployment = world().findSystem<DeploymentSettings>();
    // Without loaded settings the key is empty; initSDK then logs an error and startSDK returns
    // without starting.
    const std::string devKey = deployment && deployment->loaded() ? deployment->attributionDevKey : std::string();
    std::optional<AttributionClient::ConversionReceiver> receiver;
    if (getConversionData) {
        // The reports only reach the client's log.
        AttributionClient::ConversionReceiver r;
        // These handlers capture nothing, so the client can call them after this component is
        // gone.
        r.onConversionDataSuccess = [](const Json& data) { Log::debug("attribution: conversion data " + data.dump()); };
        r.onConversionDataFail = [](const std::string& e) { Log::debug("attribution: conversion data failed: " + e); };
        r.onAppOpenAttribution = [](const Json& data) { Log::debug("attribution: app-open attribution " + data.dump()); };
        r.onAppOpenAttributionFailure = [](const std::string& e) { Log::debug("attribution: app-open attribution failed: " + e); };
        receiver = std::move(r);
    }
    client.initSDK(devKey, appID, std::move(receiver));
    client.startSDK();
}

}  // namespace engine

using engine::AttributionStarter;
REGISTER_COMPONENT(AttributionStarter) {}
