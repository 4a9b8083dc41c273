/*
 * Imitates an advertising client on game time: a request settles its outcome at once from the
 * current state and random draws, and the reply waits in queue_ until afterUpdate() runs it. A
 * full-screen unit goes from Empty through Loading to Ready, and back to Empty once shown;
 * showing_ and the overlay object then stand for it until closeShowing(). Banners live in their
 * own list and share one strip on screen. A valid key has to be set before initialize(), and loads
 * asked before that completes end in an error. State is updated before handlers run, so they can
 * call back in.
 */
#include "engine/services/AdNetwork.h"

#include <regex>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"

namespace engine {

namespace {

const char* formatName(AdNetwork::Format f) {
    switch (f) {
        case AdNetwork::Format::Interstitial: return "interstitial";
        case AdNetwork::Format::Rewarded: return "rewarded";
        case AdNetwork::Format::Banner: return "banner";
    }
    return "?";
}

template <class H, class... A>
void fire(const std::vector<H>& handlers, const A&... args) {
    // A handler may register more; run the ones present now.
    const std::vector<H> copy = handlers;
    for (const H& h : copy)
        if (h) h(args...);
}

}  // namespace

AdNetwork::AdNetwork(World& world) : world_(world), queue_(world.clock) {
    // The settings are copied once, here; without loaded settings the defaults of ServiceTuning
    // stay.
    if (auto* d = world.findSystem<DeploymentSettings>(); d && d->loaded()) tuning = d->tuning;
}

AdNetwork::~AdNetwork() = default;

void AdNetwork::log(const std::string& event, Format format, int errorCode) {
    Json params = Json::object();
    params["format"] = formatName(format);
    // Zero means no error and is left out of the entry.
    if (errorCode != 0) params["error"] = std::to_string(errorCode);
    world_.system<EventsLog>().write("ads", event, params);
}

void AdNetwork::setSdkKey(const std::string& key) {
    static const std::regex form("[A-Za-z0-9_-]{86}");
    // The whole string has to match, so 85 or 87 characters fail; a later bad key clears an
    // earlier good one.
    hasKey_ = std::regex_match(key, form);
    if (!hasKey_) Log::warning("ad network: the SDK key is not 86 letters, digits, '-' or '_'");
}

void AdNetwork::initialize() {
    // Repeated calls do nothing, whether the delay is still running or over, so onInitialized
    // fires once.
    if (initialized_ || initializing_) return;
    world_.system<EventsLog>().write("ads", "initialize");
    if (!hasKey_) {
        Log::error("ad network: initialise asked without a valid SDK key; the ad network stays off");
        return;
    }
    initializing_ = true;
    queue_.after(tuning.adInitDelay, [this] {
        initializing_ = false;
        initialized_ = true;
        world_.system<EventsLog>().write("ads", "initialized");
        fire(onInitialized);
        for (const std::string& unit : std::vector<std::string>(pendingBannerShows_)) showBanner(unit);
    });
}

void AdNetwork::load(Format format, const std::string& adUnitId) {
    // The first request for a unit creates its entry. Asking again while it loads is ignored and
    // brings no second reply; reloading a Ready unit makes it unready until the new reply.
    Unit& unit = units(format)[adUnitId];
    if (unit.state == UnitState::Loading) return;
    unit.state = UnitState::Loading;
    // Captured by the reply below, which then applies only to the request that queued it.
    const long long generation = ++unit.generation;
    log(format == Format::Interstitial ? "interstitial_load" : "rewarded_load", format);
    const double latency = world_.random.range(float(tuning.adLoadLatencyMin), float(tuning.adLoadLatencyMax));
    // The result is fixed now, not when the reply arrives: a load asked before initialisation
    // fails even if initialisation finishes during the latency. The latency is drawn first and the
    // failure only when initialised; changing that order changes what later draws get from the
    // seeded generator. With a rate of 0.2, a draw of 0.1 fails and 0.5 loads.
    int error = 0;
    if (!initialized_)
        error = kErrorNotInitialized;
    else if (world_.random.value() < tuning.adLoadFailureRate)
        error = kErrorNoFill;
    queue_.after(latency, [this, format, adUnitId, generation, error] {
        Unit& u = units(format)[adUnitId];
        if (u.generation != generation || u.state != UnitState::Loading) return;
        const bool inter = format == Format::Interstitial;
        if (error != 0) {
            // Set before the handlers, so one that retries by calling load() is not turned away as
            // still loading.
            u.state = UnitState::Empty;
            log(inter ? "interstitial_load_failed" : "rewarded_load_failed", format, error);
            fire(events(format).onLoadFailed, adUnitId, error);
        } else {
            u.state = UnitState::Ready;
            log(inter ? "interstitial_loaded" : "rewarded_loaded", format);
            fire(events(format).onLoaded, adUnitId);
        }
    });
}

bool AdNetwork::ready(Format format, const std::string& adUnitId) const {
    // Looked up with find, so asking about an unknown unit answers false without creating an
    // entry.
    const auto& map = format == Format::Interstitial ? interstitial_ : rewarded_;
    auto it = map.find(adUnitId);
    return it != map.end() && it->second.state == UnitState::Ready;
}

void AdNetwork::show(Format format, const std::string& adUnitId) {
    const bool inter = format == Format::Interstitial;
    log(inter ? "interstitial_show" : "rewarded_show", format);
    int error = 0;
    // The first matching reason wins, and the random draw happens only if the other checks pass.
    // The search of the world also catches an open overlay that showing_ does not know of.
    if (showing_ || AdOverlay::find(world_))
        error = kErrorAlreadyShowing;
    else if (!ready(format, adUnitId))
        error = kErrorNotReady;
    else if (world_.random.value() < tuning.adDisplayFailureRate)
        error = kErrorDisplay;
    if (error != 0) {
        // An advertisement that fails to display is used up, as with a real network.
        if (error == kErrorDisplay) units(format)[adUnitId].state = UnitState::Empty;
        // Even with no delay the reply goes through the queue, so the caller's handlers do not run
        // inside its own show call. A unit refused because another advertisement is up keeps its
        // state and can be shown later.
        queue_.after(0, [this, format, adUnitId, error, inter] {
            log(inter ? "interstitial_display_failed" : "rewarded_display_failed", format, error);
            fire(events(format).onDisplayFailed, adUnitId, error);
        });
        return;
    }
    // Used up as soon as it is shown; the next show needs another load.
    units(format)[adUnitId].state = UnitState::Empty;
    Showing s;
    s.format = format;
    s.adUnitId = adUnitId;
    s.shownAt = world_.clock.time;
    // The length is copied, so changing the tuning does not alter a countdown already running.
    s.seconds = inter ? tuning.interstitialSeconds : tuning.rewardedSeconds;
    showing_ = s;
    openOverlay();
    queue_.after(0, [this, format, adUnitId, inter] {
        log(inter ? "interstitial_displayed" : "rewarded_displayed", format);
        fire(events(format).onDisplayed, adUnitId);
    });
}

void AdNetwork::loadInterstitial(const std::string& adUnitId) { load(Format::Interstitial, adUnitId); }
bool AdNetwork::isInterstitialReady(const std::string& adUnitId) const { return ready(Format::Interstitial, adUnitId); }
void AdNetwork::showInterstitial(const std::string& adUnitId) { show(Format::Interstitial, adUnitId); }
void AdNetwork::loadRewarded(const std::string& adUnitId) { load(Format::Rewarded, adUnitId); }
bool AdNetwork::isRewardedReady(const std::string& adUnitId) const { return ready(Format::Rewarded, adUnitId); }
void AdNetwork::showRewarded(const std::string& adUnitId) { show(Format::Rewarded, adUnitId); }

double AdNetwork::showingRemaining() const {
    if (!showing_) return 0;
    // Shown at 10 for 5 seconds, it has 3 left at time 12, and at 20 the -5 is clamped to 0.
    const double left = showing_->shownAt + showing_->seconds - world_.clock.time;
    return left > 0 ? left : 0;
}

void AdNetwork::closeShowing() {
    if (!showing_) return;
    // Copied because the original is cleared before the handlers run; an onHidden handler can
    // therefore show the next advertisement straight away.
    const Showing s = *showing_;
    showing_.reset();
    closeOverlay();
    const bool inter = s.format == Format::Interstitial;
    log(inter ? "interstitial_hidden" : "rewarded_hidden", s.format);
    fire(events(s.format).onHidden, s.adUnitId);
}

void AdNetwork::clickShowing() {
    if (!showing_) return;
    const Showing s = *showing_;
    log(s.format == Format::Interstitial ? "interstitial_clicked" : "rewarded_clicked", s.format);
    fire(events(s.format).onClicked, s.adUnitId);
}

void AdNetwork::createBanner(const std::string& adUnitId, BannerPosition position) {
    // A unit has one banner: creating it again changes nothing, not even the position.
    for (const Banner& b : banners_)
        if (b.adUnitId == adUnitId) return;
    Banner b;
    b.adUnitId = adUnitId;
    b.position = position;
    banners_.push_back(b);
    log("banner_create", Format::Banner);
    // As with loads, success is decided at creation; only the reply is delayed.
    const bool failed = !initialized_;
    queue_.after(tuning.bannerLatency, [this, adUnitId, failed] {
        for (Banner& banner : banners_) {
            if (banner.adUnitId != adUnitId) continue;
            if (failed) {
                log("banner_load_failed", Format::Banner, kErrorNotInitialized);
                fire(bannerEvents.onLoadFailed, adUnitId, kErrorNotInitialized);
                return;
            }
            banner.loaded = true;
            log("banner_loaded", Format::Banner);
            refreshBannerView();
            fire(bannerEvents.onLoaded, adUnitId);
            // Leaves the loop right after the handlers, since one that creates a banner may
            // reallocate banners_ and invalidate the reference and the iteration.
            return;
        }
    });
    // A show asked before the banner existed.
    for (auto it = pendingBannerShows_.begin(); it != pendingBannerShows_.end(); ++it)
        if (*it == adUnitId) {
            // Erasing invalidates the iterator, hence the break below. The banner becomes visible
            // now but appears only once it has loaded.
            pendingBannerShows_.erase(it);
            showBanner(adUnitId);
            break;
        }
}

void AdNetwork::showBanner(const std::string& adUnitId) {
    for (Banner& b : banners_) {
        if (b.adUnitId != adUnitId) continue;
        if (!b.visible) log("banner_show", Format::Banner);
        b.visible = true;
        refreshBannerView();
        return;
    }
    bool known = false;
    // Kept once per unit, so repeated shows leave a single entry for createBanner() to take out.
    for (const std::string& u : pendingBannerShows_) known = known || u == adUnitId;
    if (!known) pendingBannerShows_.push_back(adUnitId);
}

void AdNetwork::hideBanner(const std::string& adUnitId) {
    // Hiding also cancels a show still waiting for its banner; otherwise creating the banner later
    // would reveal it.
    for (auto it = pendingBannerShows_.begin(); it != pendingBannerShows_.end(); ++it)
        if (*it == adUnitId) {
            pendingBannerShows_.erase(it);
            break;
        }
    for (Banner& b : banners_) {
        if (b.adUnitId != adUnitId) continue;
        if (b.visible) log("banner_hide", Format::Banner);
        b.visible = false;
        refreshBannerView();
    }
}

bool AdNetwork::isBannerVisible() const {
    for (const Banner& b : banners_)
        if (b.visible && b.loaded) return true;
    return false;
}

// Hidden banners count here, unlike in isBannerVisible().
bool AdNetwork::isBannerLoaded() const {
    for (const Banner& b : banners_)
        if (b.loaded) return true;
    return false;
}

void AdNetwork::afterUpdate() {
    // Due replies go first, so the reward check and the countdown text below see the state they
    // leave.
    queue_.run();
    if (showing_ && showing_->format == Format::Rewarded && !showing_->rewardGranted && showingRemaining() <= 0) {
        // Marked before the handlers run, so the reward is granted once however long the
        // advertisement stays open.
        showing_->rewardGranted = true;
        // Copied because a handler may close the advertisement and clear showing_; that is also
        // why showing_ is tested again below.
        const std::string unit = showing_->adUnitId;
        log("rewarded_reward", Format::Rewarded);
        fire(rewardedEvents.onReceivedReward, unit);
    }
    if (Object* o = overlay_.get())
        AdOverlay::setCountdown(*o, showingRemaining(), showing_ && showing_->format == Format::Rewarded);
}

Object* AdNetwork::overlay() const { return overlay_.get(); }

void AdNetwork::openOverlay() {
    // Removes any earlier overlay first, so overlay_ tracks a single one.
    closeOverlay();
    overlay_ = &AdOverlay::openFullScreen(world_, [this] { closeShowing(); }).object();
}

void AdNetwork::closeOverlay() {
    if (Object* o = overlay_.get()) {
        // Detached before destruction: a late press then does nothing, and AdOverlay::find() stops
        // counting this overlay.
        if (auto* overlay = o->getComponent<AdOverlay>()) overlay->onClose = nullptr;
        world_.destroy(*o);
    }
    overlay_.reset();
}

// Opens or removes the shared strip to match the list. It is wanted while at least one banner is
// both visible and loaded; among several, the last created gives the position used when the strip
// is opened.
void AdNetwork::refreshBannerView() {
    bool visible = false;
    BannerPosition position = BannerPosition::BottomCenter;
    for (const Banner& b : banners_)
        if (b.visible && b.loaded) {
            visible = true;
            position = b.position;
        }
    if (visible && !bannerView_) bannerView_ = &AdOverlay::openBanner(world_, position == BannerPosition::TopCenter);
    if (!visible && bannerView_) {
        world_.destroy(*bannerView_.get());
        bannerView_.reset();
    }
}

}  // namespace engine
