#pragma once
// The local stand-in of the app-open advertisement client: loads an advertisement of
// an ad unit with latency and a failure rate from the deployment settings; a loaded
// one is shown as the same full-screen overlay as the other advertisements. Events go
// to the events log (client "app_open"), never with the unit's identifier.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/services/AppOpenAd.h"
#include "engine/services/GameTimeQueue.h"
#include "engine/services/ServiceTuning.h"

namespace engine {

class World;

class AppOpenAdClient : public System {
public:
    enum class Orientation { Portrait, Landscape };
    // The advertisement, or none and the error's message.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;

    explicit AppOpenAdClient(World& world);

    ServiceTuning tuning;

    void load(const std::string& adUnitId, Orientation orientation, LoadCallback done);

    void afterUpdate() override { queue_.run(); }

private:
    friend class AppOpenAd;
    void present(AppOpenAd& ad);
    void dismiss(AppOpenAd& ad);
    void log(const std::string& event, const std::string& key = {}, const std::string& value = {});

    World& world_;
    GameTimeQueue queue_;
};

}  // namespace engine
