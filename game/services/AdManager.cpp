/*
 * Loads and shows interstitial, rewarded and banner advertisements through the engine's AdNetwork,
 * and reports to analytics whether a requested show took place. RequestAdsAtStartGame sets it
 * going: when the network has initialized, the event handlers are registered and the first loads
 * requested. From then on events keep interstitial and rewarded units stocked: a closed or
 * undisplayable advertisement is replaced at once, and a failed load is tried again after a
 * growing delay. The callbacks of a rewarded show wait in members until the reward and close
 * events run them.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/services/FireBaseManager.h"

using engine::AdNetwork;

engine::Ref<AdManager> AdManager::Instance;

namespace {


// Takes the tracking method as a pointer so that shown and not-shown reports share one null check;
// without a FireBaseManager nothing is reported and the advertisement is unaffected.
void report(void (FireBaseManager::*track)(AdManager::TypeAds), AdManager::TypeAds type) {
    if (FireBaseManager* f = FireBaseManager::Instance.get()) (f->*track)(type);
}

}  // namespace

const char* AdManager::Name(TypeAds type) {
    switch (type) {
        case TypeAds::Interstitial: return "Interstitial";
        case TypeAds::Reward: return "Reward";
        case TypeAds::Banner: return "Banner";
    }
    // Reached only by a value outside the enum. With no default label in the switch, a compiler
    // can warn when a new TypeAds has no case.
    return "Interstitial";
}

void AdManager::awake() {
    // A second AdManager removes its whole object and leaves Instance with the first, whose
    // handlers and failure counts are already in use.
    if (Instance && Instance.get() != this) {
        destroy(object());
        return;
    }
    Instance = this;
}

AdNetwork& AdManager::network() { return world().system<AdNetwork>(); }

// Seconds to wait after a run of failed loads, doubling each time: 1 failure waits 2, 3 wait 8,
// and 6 or more wait 64. The min keeps a long spell offline from stretching the wait further.
float AdManager::RetryDelay(int failures) const { return std::pow(2.0f, float(std::min(6, failures))); }

// ---- requests ----

void AdManager::RequestAdsAtStartGame() {
    // The keys are deployment settings; take them if the app has not already.
    if (auto* d = world().findSystem<engine::DeploymentSettings>(); d && d->loaded() && Constant::MAX_SDK_KEY.empty())
        Constant::ApplyDeploymentSettings(*d);
    // The network may call back after this component is destroyed, so this handler and those
    // registered later hold a Ref and test it rather than capture `this`.
    engine::Ref<AdManager> self(this);
    network().onInitialized.push_back([self] {
        if (!self) return;
        self->InitializeInterstitialAds();
        self->InitializeRewardedAds();
        self->InitializeBannerAds();
    });
    // The handler above and the key are both in place before initialize, so a network that
    // finishes at once already has the key and finds someone listening.
    network().setSdkKey(Constant::MAX_SDK_KEY);
    network().initialize();
}

void AdManager::ShowBanner() { network().showBanner(Constant::ADMOB_BANNER); }

void AdManager::HideBanner() { network().hideBanner(Constant::ADMOB_BANNER); }

void AdManager::ShowInterstitial() {
    auto& store = world().system<engine::SettingsStore>();
    // Either key turns interstitials off. The check comes before readiness, so such a player is
    // not reported as a missed show. Banners and rewarded advertisements do not look at these
    // keys.
    if (store.hasKey("VIP") || store.hasKey("VIP_PRE")) return;
    const std::string& unit = Constant::ADMOB_INTERSTITIAL;
    if (network().isInterstitialReady(unit)) {
        network().showInterstitial(unit);
        world().system<engine::AttributionClient>().sendEvent("SHOW_IR_INTERSTITIAL_ADS", {{"af_currency", "USD"}});
        report(&FireBaseManager::TrackingAdsShow, TypeAds::Interstitial);
        isShowAds = true;
        // Only interstitials set this time; a rewarded show leaves it alone.
        lastTimeShow = time();
    } else {
        // No load is requested here: that is left to the event handlers, and the caller simply
        // carries on without an advertisement.
        report(&FireBaseManager::TrackingAdsNotShow, TypeAds::Interstitial);
    }
}

// `reward` runs when the network grants the reward and `close` when the advertisement is hidden;
// either may be empty. If none is ready, neither runs and the notice panel opens instead, so a
// caller must not hold the game waiting for `close`.
void AdManager::ShowRewardAd(TypeReward kind, std::function<void()> reward, std::function<void()> close) {
    const std::string& unit = Constant::ADMOB_REWARD;
    if (network().isRewardedReady(unit)) {
        // Cleared for each show that passes callbacks and set again by the reward event, so it
        // tells whether this one has paid.
        isWatched = false;
        goWatchReward = true;
        typeReward = kind;
        network().showRewarded(unit);
        world().system<engine::AttributionClient>().sendEvent("SHOW_IR_REWARD_ADS", {{"af_currency", "USD"}});
        callBackReward = std::move(reward);
        callBackRewardFail = std::move(close);
        report(&FireBaseManager::TrackingAdsShow, TypeAds::Reward);
        isShowAds = true;
    } else {
        OpenNoticePanel();
        report(&FireBaseManager::TrackingAdsNotShow, TypeAds::Reward);
    }
}

// The quiet form: it takes no callbacks, and when nothing is ready it reports that without opening
// the notice panel.
void AdManager::ShowRewardAd(TypeReward kind) {
    const std::string& unit = Constant::ADMOB_REWARD;
    if (network().isRewardedReady(unit)) {
        goWatchReward = true;
        typeReward = kind;
        network().showRewarded(unit);
        world().system<engine::AttributionClient>().sendEvent("SHOW_IR_REWARD_ADS", {{"af_currency", "USD"}});
        report(&FireBaseManager::TrackingAdsShow, TypeAds::Reward);
        isShowAds = true;
    } else {
        report(&FireBaseManager::TrackingAdsNotShow, TypeAds::Reward);
    }
}

bool AdManager::HasReward() { return network().isRewardedReady(Constant::ADMOB_REWARD); }

bool AdManager::HasInterstitial() { return false; }

void AdManager::OnGetMoneyReward() {
    if (callBackReward) callBackReward();
}

void AdManager::ShowInterstitial(int) {}
void AdManager::ShowAd(int) {}
void AdManager::HideAd() {}
void AdManager::RefreshAd() {}
void AdManager::ResetCount() {}

// Does nothing when there is no GameManager or it has no panel, so a refused show still returns
// normally.
void AdManager::OpenNoticePanel() {
    if (GameManager* game = GameManager::Instance.get())
        if (engine::Object* panel = game->noticePanel.get()) panel->setActive(true);
}

// ---- loading ----

void AdManager::InitializeInterstitialAds() {
    // Handlers go in before the first request so that its outcome is not missed. They are
    // appended, so this must run once: registered twice, one failed load would count as two and
    // schedule two retries.
    engine::Ref<AdManager> self(this);
    auto& e = network().interstitialEvents;
    e.onLoaded.push_back([self](const std::string& u) { if (self) self->InterstitialAdReadyEvent(u); });
    e.onLoadFailed.push_back([self](const std::string& u, int c) { if (self) self->InterstitialAd_OnAdFail(u, c); });
    e.onDisplayFailed.push_back([self](const std::string& u, int c) { if (self) self->InterstitialAd_OnAdFailDisplay(u, c); });
    e.onHidden.push_back([self](const std::string& u) { if (self) self->InterstitialAd_OnAdClosed(u); });
    RequestInterstitial();
}

void AdManager::InitializeRewardedAds() {
    // Same order and same single run as for interstitials. Granting the reward and hiding the
    // advertisement are separate events here, because a player can close it without earning
    // anything.
    engine::Ref<AdManager> self(this);
    auto& e = network().rewardedEvents;
    e.onLoaded.push_back([self](const std::string& u) { if (self) self->RewardAd_OnAdLoaded(u); });
    e.onLoadFailed.push_back([self](const std::string& u, int c) { if (self) self->RewardAd_OnAdLoadFailed(u, c); });
    e.onDisplayFailed.push_back([self](const std::string& u, int c) { if (self) self->RewardedVideoAdShowFailedEvent(u, c); });
    e.onDisplayed.push_back([self](const std::string& u) { if (self) self->RewardAd_OnAdOpening(u); });
    e.onClicked.push_back([self](const std::string& u) { if (self) self->RewardAd_OnAdClick(u); });
    e.onReceivedReward.push_back([self](const std::string& u) { if (self) self->RewardedVideoAdRewardedEvent(u); });
    e.onHidden.push_back([self](const std::string& u) { if (self) self->RewardAd_OnAdClosed(u); });
    RequestRewardVideo();
}

void AdManager::InitializeBannerAds() {
    engine::Ref<AdManager> self(this);
    // The banner has no load-failure handler, so the growing retry delay does not apply to it.
    network().bannerEvents.onLoaded.push_back([self](const std::string& u) { if (self) self->Banner_OnAdLoaded(u); });
    RequestBanner();
}

void AdManager::RequestInterstitial() { network().loadInterstitial(Constant::ADMOB_INTERSTITIAL); }

void AdManager::RequestRewardVideo() { network().loadRewarded(Constant::ADMOB_REWARD); }

void AdManager::RequestBanner() {
    network().createBanner(Constant::ADMOB_BANNER, AdNetwork::BannerPosition::BottomCenter);
}

// ---- client events ----

void AdManager::InterstitialAdReadyEvent(const std::string&) {
    engine::Log::debug("Interstitial ad loaded");
    // A success ends the run of failures, so the next failure waits 2 s again and not the longer
    // delay reached before.
    countLoadInter = 0;
    isShowAds = false;
}

void AdManager::InterstitialAd_OnAdFail(const std::string&, int) {
    // Counted before the delay is worked out: the first failure waits RetryDelay(1) = 2 s, the
    // next 4 s, then 8 s.
    ++countLoadInter;
    isShowAds = false;
    invoke(&AdManager::RequestInterstitial, RetryDelay(countLoadInter));
}

// Failing to display is not a failed load: the count stays as it is and a replacement is requested
// without delay.
void AdManager::InterstitialAd_OnAdFailDisplay(const std::string&, int) { RequestInterstitial(); }

// An interstitial serves one show, so the next is requested as soon as this one closes, to have
// time to load before it is wanted.
void AdManager::InterstitialAd_OnAdClosed(const std::string&) { RequestInterstitial(); }

void AdManager::InterstitialAd_OnAdOpening(const std::string&) {}

void AdManager::InterstitialAd_OnAdClick(const std::string&) {}

void AdManager::RewardAd_OnAdLoaded(const std::string&) {
    countLoadReward = 0;
    isShowAds = false;
}

void AdManager::RewardAd_OnAdLoadFailed(const std::string&, int) {
    // Counted apart from interstitials, so trouble loading one kind does not lengthen the wait for
    // the other.
    ++countLoadReward;
    isShowAds = false;
    invoke(&AdManager::RequestRewardVideo, RetryDelay(countLoadReward));
}

void AdManager::RewardedVideoAdShowFailedEvent(const std::string&, int) { RequestRewardVideo(); }

void AdManager::RewardAd_OnAdOpening(const std::string&) {}

void AdManager::RewardAd_OnAdClick(const std::string&) {}

// Pays on the network's reward event, not on closing, so an advertisement closed early earns
// nothing. callBackRewardFail, despite its name, runs on closing after a paid show too; code
// passed there must not take it to mean that no reward came.
void AdManager::RewardedVideoAdRewardedEvent(const std::string&) {
    isWatched = true;
    if (callBackReward) callBackReward();
}

void AdManager::RewardAd_OnAdClosed(const std::string&) {
    // The callback may start another show, which stores new callbacks; keep ours.
    auto close = callBackRewardFail;
    if (close) close();
    typeReward = TypeReward::None;
    // The advertisement just hidden is used up; without this request HasReward would have nothing
    // new to find.
    RequestRewardVideo();
}

void AdManager::RewardedVideoAvailabilityChangedEvent(bool) {}

void AdManager::Banner_OnAdLoaded(const std::string&) {}
void AdManager::Banner_OnAdOpening(const std::string&) {}
void AdManager::Banner_OnAdClick(const std::string&) {}
void AdManager::Banner_OnAdFail(const std::string&, int) {}

REGISTER_COMPONENT(AdManager) {
    t.method("RequestAdsAtStartGame", &AdManager::RequestAdsAtStartGame);
    t.method("ShowBanner", &AdManager::ShowBanner);
    t.method("HideBanner", &AdManager::HideBanner);
    // ShowInterstitial is overloaded, so the cast picks the form without arguments; the bare name
    // would be ambiguous.
    t.method("ShowInterstitial", static_cast<void (AdManager::*)()>(&AdManager::ShowInterstitial));
    t.method("OnGetMoneyReward", &AdManager::OnGetMoneyReward);
    t.method("RequestInterstitial", &AdManager::RequestInterstitial);
    t.method("RequestRewardVideo", &AdManager::RequestRewardVideo);
    t.method("RequestBanner", &AdManager::RequestBanner);
    t.method("HideAd", &AdManager::HideAd);
    t.method("RefreshAd", &AdManager::RefreshAd);
    t.method("ResetCount", &AdManager::ResetCount);
}
