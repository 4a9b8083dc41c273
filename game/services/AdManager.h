/*
 * Declares the component through which game code asks for advertisements and to which the ad
 * client's events come back. As a boot service it takes the Advertising step, and its start hands
 * straight over to RequestAdsAtStartGame. Requests such as ShowBanner or ShowRewardAd arrive
 * through Instance, which the shop tests for null before use. Outcomes arrive separately through
 * the event methods, with the ad unit id as a string and, for failures, an error code.
 */
#pragma once
// The game's one wrapper over the ad-mediation client: keeps an interstitial and a
// rewarded advertisement loaded, retries failed loads with a growing delay, owns the
// banner, and reports every show attempt to analytics and attribution.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/BootService.h"
#include "game/services/TypeReward.h"

namespace engine {
// A forward declaration is enough because network() returns a reference, so the client's own
// header is not pulled in here.
class AdNetwork;
}

class AdManager : public engine::Component, public BootService {
public:
    // The enumerator's name is the analytics parameter value.
    enum class TypeAds { Interstitial = 0, Reward = 1, Banner = 2 };
    // FireBaseManager sends this string as the ad type parameter of its events, so a changed
    // spelling would report the same type under a new value.
    static const char* Name(TypeAds type);

    static engine::Ref<AdManager> Instance;

    std::function<void()> OnWatchReward;
    bool isWatched = false;
    bool goWatchReward = false;
    int adCount = 0;
    TypeReward typeReward = TypeReward::None;
    bool hasReward = false;
    int countLoadInter = 0;
    int countLoadReward = 0;
    bool isShowAds = false;
    float lastTimeShow = 0;
    float capTimeShow = 0;
    std::function<void()> callBackReward;
    std::function<void()> callBackRewardFail;

    // capTimeShow is the one member bound by name here; the counters, flags and callbacks start
    // from the defaults above.
    template <class F>
    void fields(F& f) {
        f("capTimeShow", capTimeShow);
    }

    void awake() override;

    // Requests from the rest of the game.
    void RequestAdsAtStartGame();
    Step bootStep() const override { return Step::Advertising; }
    void startAtBoot() override { RequestAdsAtStartGame(); }
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    // close can arrive empty: a shop card passes nullptr for it. Calling an empty std::function
    // throws std::bad_function_call, so it has to be tested before the call.
    void ShowRewardAd(TypeReward kind, std::function<void()> reward, std::function<void()> close);
    void ShowRewardAd(TypeReward kind);
    bool HasReward();
    bool HasInterstitial();
    void OnGetMoneyReward();
    void ShowInterstitial(int count);
    void ShowAd(int count);
    void HideAd();
    void RefreshAd();
    void ResetCount();

    // Loading.
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void RequestInterstitial();
    void RequestRewardVideo();
    void RequestBanner();

    // Client events.
    void InterstitialAdReadyEvent(const std::string& adUnitId);
    void InterstitialAd_OnAdFail(const std::string& adUnitId, int errorCode);
    void InterstitialAd_OnAdFailDisplay(const std::string& adUnitId, int errorCode);
    void InterstitialAd_OnAdClosed(const std::string& adUnitId);
    void InterstitialAd_OnAdOpening(const std::string& adUnitId);
    void InterstitialAd_OnAdClick(const std::string& adUnitId);
    void RewardAd_OnAdLoaded(const std::string& adUnitId);
    void RewardAd_OnAdLoadFailed(const std::string& adUnitId, int errorCode);
    void RewardedVideoAdShowFailedEvent(const std::string& adUnitId, int errorCode);
    void RewardAd_OnAdOpening(const std::string& adUnitId);
    void RewardAd_OnAdClick(const std::string& adUnitId);
    void RewardedVideoAdRewardedEvent(const std::string& adUnitId);
    void RewardAd_OnAdClosed(const std::string& adUnitId);
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void Banner_OnAdLoaded(const std::string& adUnitId);
    void Banner_OnAdOpening(const std::string& adUnitId);
    void Banner_OnAdClick(const std::string& adUnitId);
    void Banner_OnAdFail(const std::string& adUnitId, int errorCode);

private:
    engine::AdNetwork& network();
    float RetryDelay(int failures) const;
    void OpenNoticePanel();
};
