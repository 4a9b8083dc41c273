/*
 * Checks analytics dependencies in the background and writes events and user properties to the
 * events log. A check computes its status from copied values, but the answer is held until a
 * game-time deadline drawn from the world's random generator; afterUpdate then logs it and runs
 * the continuation. The continuation thus runs from the update and not on the worker thread, and
 * the moment of the reply follows the game clock, not the speed of the disk.
 */
#include "engine/services/AnalyticsClient.h"

#include <filesystem>
#include <regex>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"

namespace engine {

namespace {

// Read in both directions, by name() and statusFromName(). A status or text without a row here
// falls back to UnavailableOther.
constexpr std::pair<AnalyticsClient::DependencyStatus, const char*> kNames[] = {
    {AnalyticsClient::DependencyStatus::Available, "Available"},
    {AnalyticsClient::DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {AnalyticsClient::DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {AnalyticsClient::DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {AnalyticsClient::DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {AnalyticsClient::DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {AnalyticsClient::DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {AnalyticsClient::DependencyStatus::UnavailableOther, "UnavailableOther"},
};

// The limits a real analytics client puts on names and values.
bool validName(const std::string& s, size_t maxLength) {
    // Built once, on first use. regex_match must cover the whole string, so "level_1" passes while
    // "1level", "_x" and "level 1" do not.
    static const std::regex form("[A-Za-z][A-Za-z0-9_]*");
    return !s.empty() && s.size() <= maxLength && std::regex_match(s, form);
}

}  // namespace

const char* AnalyticsClient::name(DependencyStatus status) {
    for (const auto& [s, n] : kNames)
        if (s == status) return n;
    return "UnavailableOther";
}

AnalyticsClient::DependencyStatus AnalyticsClient::statusFromName(const std::string& name) {
    for (const auto& [s, n] : kNames)
        if (name == n) return s;
    // The comparison is exact, so a configured "available" in lower case also ends up here.
    return DependencyStatus::UnavailableOther;
}

AnalyticsClient::AnalyticsClient(World& world) : world_(world) {
    // Without loaded settings the members keep their initial values.
    if (auto* d = world.findSystem<DeploymentSettings>(); d && d->loaded()) {
        configuredStatus = statusFromName(d->tuning.analyticsDependencyStatus);
        checkLatencyMin = d->tuning.analyticsCheckLatencyMin;
        checkLatencyMax = d->tuning.analyticsCheckLatencyMax;
    }
}

namespace {
// A page has no worker threads: there the check runs when its answer is taken.
#ifdef __EMSCRIPTEN__
constexpr auto kCheckLaunch = std::launch::deferred;
#else
constexpr auto kCheckLaunch = std::launch::async;
#endif
}  // namespace

// Waits for a running check but does not call its continuation. With a deferred launch, wait()
// runs the check here.
AnalyticsClient::~AnalyticsClient() {
    if (pending_.valid()) pending_.wait();
}

// If a check is still pending, this blocks until its work is done and then replaces its future,
// continuation and deadline, so the earlier continuation is not called.
void AnalyticsClient::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    if (pending_.valid()) pending_.wait();
    world_.system<EventsLog>().write("analytics", "check_dependencies");
    const DependencyStatus configured = configuredStatus;
    const auto& log = world_.system<EventsLog>();
    const std::string logPath = log.isOpen() ? log.path() : std::string();
    // The worker sees only copies: it must not touch the world.
    pending_ = std::async(kCheckLaunch, [configured, logPath] {
        // A configured failure wins outright; the folder is looked at only when the configured
        // status is Available.
        if (configured != DependencyStatus::Available) return configured;
        // The client needs somewhere to keep what it has not sent yet.
        if (!logPath.empty()) {
            std::error_code ec;
            // Made absolute first, since a bare file name such as "events.log" has an empty parent
            // path. The error_code overloads report failures through ec, where an exception would
            // resurface at get().
            const auto folder = std::filesystem::absolute(logPath, ec).parent_path();
            if (ec || !std::filesystem::is_directory(folder, ec)) return DependencyStatus::UnavailablePermission;
        }
        return DependencyStatus::Available;
    });
    continuation_ = std::move(continuation);
    deadline_ = world_.clock.time + world_.random.range(float(checkLatencyMin), float(checkLatencyMax));
}

void AnalyticsClient::afterUpdate() {
    // The tolerance lets a clock that falls short of the deadline by rounding alone still count as
    // there. Past this point get() blocks if the worker is not done, and it leaves pending_
    // invalid, so each answer is delivered once.
    if (!pending_.valid() || world_.clock.time + 1e-9 < deadline_) return;
    const DependencyStatus status = pending_.get();
    // Taken out of the member before it is called, so the continuation may itself start a new
    // check without its own function being overwritten while it runs.
    auto continuation = std::move(continuation_);
    continuation_ = nullptr;
    Json params = Json::object();
    params["status"] = name(status);
    world_.system<EventsLog>().write("analytics", "dependencies_checked", params);
    if (continuation) continuation(status);
}

void AnalyticsClient::setAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    Json params = Json::object();
    params["enabled"] = enabled ? "true" : "false";
    world_.system<EventsLog>().write("analytics", "set_collection", params);
}

void AnalyticsClient::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    // A bad event is dropped with a warning, whereas setUserProperty throws. Value length is
    // counted in bytes, so a non-ASCII letter in UTF-8 takes more than one.
    if (!validName(name, 40) || !validName(parameter, 40) || value.size() > 100) {
        Log::warning("analytics: event \"" + name + "\" dropped: names are 1 to 40 letters, digits or '_' starting "
                     "with a letter, values up to 100 characters");
        return;
    }
    Json params = Json::object();
    params[parameter] = value;
    world_.system<EventsLog>().write("analytics", name, params);
}

void AnalyticsClient::setUserProperty(const std::string& name, const std::string& value) {
    // Both checks come before any change, so a throw leaves the stored properties and the log as
    // they were.
    if (!validName(name, 24)) throw AnalyticsError("user property name \"" + name + "\" is not 1 to 24 letters, digits or '_'");
    if (value.size() > 36) throw AnalyticsError("user property \"" + name + "\": the value is longer than 36 characters");
    // Setting the same name again replaces the stored value, and each call is logged.
    userProperties_[name] = value;
    Json params = Json::object();
    params[name] = value;
    world_.system<EventsLog>().write("analytics", "user_property", params);
}

}  // namespace engine
