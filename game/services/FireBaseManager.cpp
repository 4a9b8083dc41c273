/*
 * Starts analytics, keeps a count of play days in the settings store and turns game happenings
 * into named events. InitFireBase opens the path: its dependency check answers through a callback,
 * and an Available answer switches collection on and then runs CheckDayPlay. The Tracking methods
 * stand apart from that path; each sends one event with one parameter, taking both names from the
 * string fields of the class.
 */
#include "game/services/FireBaseManager.h"

#include <climits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/WallClock.h"
#include "engine/store/SettingsStore.h"

using engine::AnalyticsClient;

engine::Ref<FireBaseManager> FireBaseManager::Instance;

// The first instance to wake stays. A later one destroys its own object and returns before
// touching Instance, so references already taken keep pointing at the first.
void FireBaseManager::awake() {
    if (Instance && Instance.get() != this) {
        destroy(object());
        return;
    }
    Instance = this;
}

AnalyticsClient& FireBaseManager::analytics() { return world().system<AnalyticsClient>(); }

void FireBaseManager::InitFireBase() {
    // The callback holds a Ref instead of a bare this, so it can notice that the manager was
    // destroyed before the answer came.
    engine::Ref<FireBaseManager> self(this);
    // The analytics client hands the result to the game loop, so this runs on the
    // main thread and may use the settings store.
    analytics().checkAndFixDependenciesAsync([self](AnalyticsClient::DependencyStatus status) {
        if (!self) return;
        // Any other status ends here: collection is not switched on and this start does not
        // advance the day count.
        if (status != AnalyticsClient::DependencyStatus::Available) {
            engine::Log::error(std::string("Could not resolve all Firebase dependencies: ") + AnalyticsClient::name(status));
            return;
        }
        self->analytics().setAnalyticsCollectionEnabled(true);
        self->CheckDayPlay();
    });
}

void FireBaseManager::CheckDayPlay() {
    auto& store = world().system<engine::SettingsStore>();
    // Only the day of the month is compared: a start one month later to the day counts
    // as the same day.
    const int today = world().system<engine::WallClock>().localDayOfMonth();
    int count;
    if (store.hasKey("DayPlay")) {
        // With DayPlay 3 and LastPlayed 14, a start on the 15th gives 4, and a second start that
        // day leaves it at 4. A missing LastPlayed reads as 0, which no day of the month equals,
        // so it counts as a new day.
        count = store.getInt("DayPlay", 0);
        // A stored count at the int's end stays there.
        if (today != store.getInt("LastPlayed", 0) && count < INT_MAX) ++count;
    } else {
        count = 1;
        SetPropertieUser("DayPlay", "1");
    }
    store.setInt("DayPlay", count);
    store.setInt("LastPlayed", today);
    // Flushed before the property is sent, so the stored count does not depend on the analytics
    // call succeeding.
    store.flush();
    SetPropertieUser("DayPlay", std::to_string(count));
}

// A standard exception from the client is logged and swallowed here, so CheckDayPlay carries on to
// store the count even when the first send fails.
void FireBaseManager::SetPropertieUser(const std::string& key, const std::string& value) {
    try {
        analytics().setUserProperty(key, value);
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
    }
}

void FireBaseManager::InitFirebaseMessaging() {}

void FireBaseManager::TrackingLevelWin(const std::string& level) { analytics().logEvent(EventLevelWin, NameParamLevel, level); }

void FireBaseManager::TrackingLevelLose(const std::string& level) {
    analytics().logEvent(EventLevelLose, NameParamLevel, level);
}

void FireBaseManager::TrackingAdsShow(AdManager::TypeAds type) {
    analytics().logEvent(EventShowAd, NameParamADType, AdManager::Name(type));
}

void FireBaseManager::TrackingAdsNotShow(AdManager::TypeAds type) {
    analytics().logEvent(EventNotShowAds, NameParamADType, AdManager::Name(type));
}

void FireBaseManager::TrackingAdsFail(AdManager::TypeAds type) {
    analytics().logEvent(EventLoadAdFail, NameParamADType, AdManager::Name(type));
}

void FireBaseManager::TrackingRewardShowFail(AdManager::TypeAds type) {
    analytics().logEvent(EventShowRewardFail, NameParamADType, AdManager::Name(type));
}

void FireBaseManager::TrackingAdsClick(AdManager::TypeAds type) {
    analytics().logEvent(EventClickAd, NameParamADType, AdManager::Name(type));
}

void FireBaseManager::TrackingIAPClick(const std::string& package) {
    analytics().logEvent(EventIAPClick, NameParamPackage, package);
}

void FireBaseManager::TrackingIAPBought(const std::string& package) {
    analytics().logEvent(EventIAPBought, NameParamPackage, package);
}

// The ad events and SetPropertieUser are not registered by name; they are reached by direct calls
// in code.
REGISTER_COMPONENT(FireBaseManager) {
    t.method("InitFireBase", &FireBaseManager::InitFireBase);
    t.method("CheckDayPlay", &FireBaseManager::CheckDayPlay);
    t.method("InitFirebaseMessaging", &FireBaseManager::InitFirebaseMessaging);
    t.method("TrackingLevelWin", &FireBaseManager::TrackingLevelWin);
    t.method("TrackingLevelLose", &FireBaseManager::TrackingLevelLose);
    t.method("TrackingIAPClick", &FireBaseManager::TrackingIAPClick);
    t.method("TrackingIAPBought", &FireBaseManager::TrackingIAPBought);
}
