/*
 * Starts attribution only with a well-formed developer key, and logs the start, custom events and
 * one conversion report. initSDK must come before startSDK, which does nothing without an accepted
 * key and takes effect once. The report waits in a game-time queue that afterUpdate runs.
 */
#include "engine/services/AttributionClient.h"

#include <regex>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"

namespace engine {

AttributionClient::AttributionClient(World& world) : world_(world), queue_(world.clock) {
    if (auto* d = world.findSystem<DeploymentSettings>(); d && d->loaded())
        conversionLatency = d->tuning.attributionConversionLatency;
}

void AttributionClient::initSDK(const std::string& devKey, const std::string&, std::optional<ConversionReceiver> receiver) {
    static const std::regex form("[A-Za-z0-9]{22}");
    receiver_ = std::move(receiver);
    // Judged anew on each call. An empty key, as when no settings are loaded, fails the match.
    initialised_ = std::regex_match(devKey, form);
    if (!initialised_) Log::error("attribution: the developer key is not 22 letters or digits; the client stays off");
}

void AttributionClient::startSDK() {
    if (!initialised_ || started_) return;
    started_ = true;
    Json params = Json::object();
    params["debug"] = debug_ ? "true" : "false";
    world_.system<EventsLog>().write("attribution", "start", params);
    // Without a receiver nothing is queued, so no conversion_data event is logged either.
    if (!receiver_) return;
    // receiver_ is read when the step runs, so a receiver given by a later initSDK gets the
    // report.
    queue_.after(conversionLatency, [this] {
        Json data = Json::object();
        data["af_status"] = "Organic";
        data["is_first_launch"] = "true";
        world_.system<EventsLog>().write("attribution", "conversion_data", data);
        if (receiver_ && receiver_->onConversionDataSuccess) receiver_->onConversionDataSuccess(data);
    });
}

void AttributionClient::sendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    Json params = Json::object();
    for (const auto& [k, v] : values) params[k] = v;
    world_.system<EventsLog>().write("attribution", name, params);
}

}  // namespace engine
