/*
 * Holds one app-open ad and takes it through loading, showing and replacement. LoadAd fetches an
 * ad unless a usable one is held; OnLoaded stores and time-stamps it and, while a splash screen
 * exists, may show it right away. ShowAdIfAvailable attaches the event handlers and presents it.
 * Dismissal or a failed presentation drops the ad and loads another.
 */
#include "game/services/AppOpenAdManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AppOpenAdClient.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/core/SplashScreen.h"
#include "game/services/AdManager.h"

engine::Ref<AppOpenAdManager> AppOpenAdManager::Instance;

REGISTER_COMPONENT(AppOpenAdManager) {
    t.method("LoadAd", &AppOpenAdManager::LoadAd);
    t.method("ShowAdIfAvailable", &AppOpenAdManager::ShowAdIfAvailable);
}

void AppOpenAdManager::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
    if (auto* d = world().findSystem<engine::DeploymentSettings>(); d && d->loaded()) AD_UNIT_ID = d->appOpenUnit;
}

void AppOpenAdManager::onDestroy() {
    // A duplicate destroyed in awake also ends here and must leave the first manager registered.
    if (Instance.get() == this) Instance.reset();
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (!ad) return false;
    if (AdManager::Instance && AdManager::Instance->isShowAds) return false;
    // Strictly less, so an ad aged exactly kMaxAge already counts as expired.
    return world().system<engine::WallClock>().now() - loadTime < kMaxAge;
}

void AppOpenAdManager::LoadAd() {
    // An expired ad is not available, so this call replaces a stale ad as well as filling an empty
    // slot.
    if (IsAdAvailable()) return;
    // The load may finish after this component is destroyed; the callback tests the reference
    // first.
    engine::Ref<AppOpenAdManager> self(this, lifeToken());
    world().system<engine::AppOpenAdClient>().load(
        AD_UNIT_ID, engine::AppOpenAdClient::Orientation::Portrait,
        [self](std::shared_ptr<engine::AppOpenAd> loaded, const std::string& error) {
            if (self) self->OnLoaded(std::move(loaded), error);
        });
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<engine::AppOpenAd> loaded, const std::string& error) {
    // A failed load leaves any ad held before in place and schedules no retry; the next LoadAd
    // call tries again.
    if (!loaded) {
        engine::Log::warning("Failed to load the ad. (reason: " + error + ")");
        return;
    }
    ad = std::move(loaded);
    loadTime = world().system<engine::WallClock>().now();
    // Without a splash screen the ad is just kept for a later ShowAdIfAvailable call.
    if (!SplashScreen::Instance) return;
    auto& store = world().system<engine::SettingsStore>();
    // The key's presence marks an earlier run; its value is not read.
    if (store.hasKey("NewPlay")) {
        timeFirstShow = time();
        ShowAdIfAvailable();
    } else {
        // The very first run opens on the game, not on an advertisement.
        store.setInt("NewPlay", 1);
        store.flush();
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    engine::Ref<AppOpenAdManager> self(this, lifeToken());
    // The handlers are attached before show, so no event of this presentation is missed.
    ad->onAdDidDismissFullScreenContent = [self] {
        if (self) self->HandleAdDidDismissFullScreenContent();
    };
    ad->onAdFailedToPresentFullScreenContent = [self](const std::string& e) {
        if (self) self->HandleAdFailedToPresentFullScreenContent(e);
    };
    ad->onAdDidPresentFullScreenContent = [self] {
        if (self) self->HandleAdDidPresentFullScreenContent();
    };
    ad->onAdDidRecordImpression = [self] {
        if (self) self->HandleAdDidRecordImpression();
    };
    ad->onPaidEvent = [self](const std::string& currency, long long value) {
        if (self) self->HandlePaidEvent(currency, value);
    };
    ad->show();
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    engine::Log::info("Closed app open ad");
    // Dropped before LoadAd, which would return early if the old ad still counted as available.
    ad.reset();
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const std::string& error) {
    engine::Log::warning("Failed to present the ad (reason: " + error + ")");
    // isShowingAd is left alone, because it is raised only once an ad has been presented.
    ad.reset();
    LoadAd();
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
    engine::Log::info("Displayed app open ad");
    isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidRecordImpression() { engine::Log::info("Recorded ad impression"); }

// The amount is in micros and is logged unconverted: 2500000 means 2.5 units of the currency.
void AppOpenAdManager::HandlePaidEvent(const std::string& currencyCode, long long valueMicros) {
    engine::Log::info("Received paid event. (currency: " + currencyCode + ", value: " + std::to_string(valueMicros));
}
