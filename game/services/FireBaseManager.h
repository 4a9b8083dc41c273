/*
 * Declares the component that reports to analytics, started at boot on the Analytics step, where
 * startAtBoot hands over to InitFireBase. Event and parameter names are kept as string members,
 * which the Tracking methods combine with the value they are given.
 */
#pragma once
// The game's one wrapper over the analytics client: level outcomes and advertisement
// show attempts as named events with one string parameter, and the count of days on
// which the game was started as a user property.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/BootService.h"
#include "game/services/AdManager.h"

namespace engine {
// Enough for the reference returned by analytics(); the source file includes the full client.
class AnalyticsClient;
}

class FireBaseManager : public engine::Component, public BootService {
public:
    static engine::Ref<FireBaseManager> Instance;

    bool isFirebaseInitialized = false;
    std::string topic = "Topic";
    // These strings go out as they stand, so an edited one is logged as a different event or
    // parameter.
    std::string EventLevelLose = "Level_Lose";
    std::string EventLevelWin = "Level_Win";
    std::string EventLoadAdFail = "Load_Ads_Fail";
    std::string EventShowRewardFail = "Show_Reward_Ads_Fail";
    std::string EventNotShowAds = "Not_Show_Ads";
    std::string EventShowAd = "Show_Ads";
    std::string EventClickAd = "Click_Ads";
    std::string EventIAPClick = "IAP_Click";
    std::string EventIAPBought = "IAP_Bought";
    std::string NameParamLevel = "Level";
    std::string NameParamADType = "Ads_Type";
    std::string NameParamPackage = "Package";

    // Only topic is bound by name; the event names keep the values set above.
    template <class F>
    void fields(F& f) {
        f("topic", topic);
    }

    void awake() override;

    void InitFireBase();
    Step bootStep() const override { return Step::Analytics; }
    void startAtBoot() override { InitFireBase(); }
    void CheckDayPlay();
    void SetPropertieUser(const std::string& key, const std::string& value);
    void InitFirebaseMessaging();

    void TrackingLevelWin(const std::string& level);
    void TrackingLevelLose(const std::string& level);
    // TypeAds is nested in AdManager, and a nested enum cannot be named from a forward declaration
    // of its class, hence the full include above.
    void TrackingAdsShow(AdManager::TypeAds type);
    void TrackingAdsNotShow(AdManager::TypeAds type);
    void TrackingAdsFail(AdManager::TypeAds type);
    void TrackingRewardShowFail(AdManager::TypeAds type);
    void TrackingAdsClick(AdManager::TypeAds type);
    void TrackingIAPClick(const std::string& package);
    void TrackingIAPBought(const std::string& package);

private:
    engine::AnalyticsClient& analytics();
};
