#pragma once
// The local stand-in of the analytics client: a dependency check that completes
// asynchronously, a collection switch, named events with one string parameter and
// user properties, all written to the events log (client "analytics").
//
// The check's work runs on a worker thread; its result reaches the game on the main
// thread, at the first frame at or after a game-time deadline drawn from the seeded
// generator (waiting for the worker if it is late), so runs repeat exactly and the
// continuation may touch the game freely.
#include <functional>
#include <future>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/System.h"

namespace engine {

class World;

class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnalyticsClient : public System {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdaterequired,
        UnavailableUpdating,
        UnavailableOther,
    };
    static const char* name(DependencyStatus status);
    static DependencyStatus statusFromName(const std::string& name);

    explicit AnalyticsClient(World& world);
    ~AnalyticsClient() override;

    // What the check reports; the deployment settings' value unless set (tests).
    DependencyStatus configuredStatus = DependencyStatus::Available;
    double checkLatencyMin = 0.2;
    double checkLatencyMax = 0.6;

    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    bool checkPending() const { return pending_.valid(); }

    void setAnalyticsCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return collection_; }
    // A name or parameter the client refuses is dropped with a warning, as a real
    // client does.
    void logEvent(const std::string& name, const std::string& parameter, const std::string& value);
    // Throws AnalyticsError when the name or value is not allowed.
    void setUserProperty(const std::string& name, const std::string& value);
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }

    void afterUpdate() override;

private:
    World& world_;
    std::future<DependencyStatus> pending_;
    std::function<void(DependencyStatus)> continuation_;
    double deadline_ = 0;
    bool collection_ = false;
    std::map<std::string, std::string> userProperties_;
};

}  // namespace engine
