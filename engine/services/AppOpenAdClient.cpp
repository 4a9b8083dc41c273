/*
 * Simulates the life of an app-open advertisement: a delayed load, one showing on a full-screen
 * overlay, and its closing. load settles the outcome at once and reports it later through a
 * game-time queue that afterUpdate runs. AppOpenAd's show and close lead back to present and
 * dismiss here, which change the ad's flags and overlay. An ad holds a plain pointer to its
 * client, so the client must outlive it.
 */
#include "engine/services/AppOpenAdClient.h"

#include <regex>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"

namespace engine {

AppOpenAdClient::AppOpenAdClient(World& world) : world_(world), queue_(world.clock) {
    if (auto* d = world.findSystem<DeploymentSettings>(); d && d->loaded()) tuning = d->tuning;
}

void AppOpenAdClient::log(const std::string& event, const std::string& key, const std::string& value) {
    Json params = Json::object();
    if (!key.empty()) params[key] = value;
    world_.system<EventsLog>().write("app_open", event, params);
}

void AppOpenAdClient::load(const std::string& adUnitId, Orientation, LoadCallback done) {
    static const std::regex form("ca-app-pub-[0-9]{16}/[0-9]{10}");
    log("load");
    // The latency is drawn first, and the failure draw happens only for a well-formed identifier,
    // so the order of these lines affects what a seeded run repeats.
    const double latency = world_.random.range(float(tuning.appOpenLoadLatencyMin), float(tuning.appOpenLoadLatencyMax));
    std::string error;
    if (!std::regex_match(adUnitId, form))
        error = "Invalid ad unit";
    else if (world_.random.value() < tuning.appOpenLoadFailureRate)
        error = "No fill";
    // Even a malformed identifier is reported through the queue, so done does not run inside
    // load().
    queue_.after(latency, [this, error, done = std::move(done)] {
        if (!error.empty()) {
            log("load_failed", "error", error);
            if (done) done(nullptr, error);
            return;
        }
        log("loaded");
        if (done) done(std::make_shared<AppOpenAd>(*this), "");
    });
}

void AppOpenAdClient::present(AppOpenAd& ad) {
    log("show");
    // The queued handlers hold this pointer, so the ad lives until they have run even if the
    // caller drops its own. It requires an ad owned by a shared_ptr, as load() makes them.
    std::shared_ptr<AppOpenAd> self = ad.shared_from_this();
    std::string error;
    if (ad.used_)
        error = "The ad has already been shown";
    else if (AdOverlay::find(world_))
        error = "Another full-screen ad is showing";
    // A refusal leaves the flags alone, so an ad blocked by another overlay can still be shown
    // later.
    if (!error.empty()) {
        queue_.after(0, [this, self, error] {
            log("present_failed", "error", error);
            if (self->onAdFailedToPresentFullScreenContent) self->onAdFailedToPresentFullScreenContent(error);
        });
        return;
    }
    // Set before anything is queued, so a second show() in the same frame is already refused.
    // Nothing sets used_ back.
    ad.used_ = true;
    ad.onScreen_ = true;
    ad.overlay_ = &AdOverlay::openFullScreen(world_, [self] { self->close(); }).object();
    // One queued step fixes the order displayed, impression, paid, with each log entry written
    // before its handler runs.
    queue_.after(0, [this, self] {
        log("displayed");
        if (self->onAdDidPresentFullScreenContent) self->onAdDidPresentFullScreenContent();
        log("impression");
        if (self->onAdDidRecordImpression) self->onAdDidRecordImpression();
        // A stand-in revenue of a tenth of a cent.
        log("paid", "valueMicros", "1000");
        if (self->onPaidEvent) self->onPaidEvent("USD", 1000);
    });
}

void AppOpenAdClient::dismiss(AppOpenAd& ad) {
    // Closing an ad that is not on screen does nothing, so one showing gives one dismissal.
    if (!ad.onScreen_) return;
    ad.onScreen_ = false;
    if (Object* o = ad.overlay_.get()) {
        // Detached before the overlay is destroyed, so its removal cannot lead back into close().
        if (auto* overlay = o->getComponent<AdOverlay>()) overlay->onClose = nullptr;
        world_.destroy(*o);
    }
    ad.overlay_.reset();
    log("dismissed");
    if (ad.onAdDidDismissFullScreenContent) ad.onAdDidDismissFullScreenContent();
}

void AppOpenAd::show() { client_->present(*this); }

void AppOpenAd::close() { client_->dismiss(*this); }

}  // namespace engine
