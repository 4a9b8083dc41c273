#pragma once
// The local stand-in of the attribution client: started with a developer key, takes
// custom events with string parameters (events log, client "attribution"), and, when
// given a receiver, reports conversion data a moment after it starts.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/services/GameTimeQueue.h"

namespace engine {

class World;

class AttributionClient : public System {
public:
    struct ConversionReceiver {
        std::function<void(const Json&)> onConversionDataSuccess;
        std::function<void(const std::string&)> onConversionDataFail;
        std::function<void(const Json&)> onAppOpenAttribution;
        std::function<void(const std::string&)> onAppOpenAttributionFailure;
    };

    explicit AttributionClient(World& world);

    double conversionLatency = 1.0;

    void setIsDebug(bool debug) { debug_ = debug; }
    bool isDebug() const { return debug_; }
    void initSDK(const std::string& devKey, const std::string& appId, std::optional<ConversionReceiver> receiver);
    void startSDK();
    bool started() const { return started_; }
    void sendEvent(const std::string& name, const std::map<std::string, std::string>& values);

    void afterUpdate() override { queue_.run(); }

private:
    World& world_;
    GameTimeQueue queue_;
    bool debug_ = false;
    bool initialised_ = false;
    bool started_ = false;
    std::optional<ConversionReceiver> receiver_;
};

}  // namespace engine
