#pragma once
// The app-open advertisement: loaded through the app-open client, shown when a load
// completes while the splash screen is up (never on the very first run), stale after
// 4 hours, held back while another full-screen advertisement is in play, and reloaded
// after every show.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AppOpenAd.h"
#include "engine/services/WallClock.h"

class AppOpenAdManager : public engine::Component {
public:
    // The app-open ad unit; a deployment setting, read when the manager is created.
    static inline std::string AD_UNIT_ID;
    static engine::Ref<AppOpenAdManager> Instance;

    std::shared_ptr<engine::AppOpenAd> ad;
    bool isShowingAd = false;
    float timeFirstShow = 0;
    engine::WallClock::TimePoint loadTime{};

    static constexpr std::chrono::hours kMaxAge{4};

    void awake() override;
    void onDestroy() override;

    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const std::string& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const std::string& currencyCode, long long valueMicros);

private:
    void OnLoaded(std::shared_ptr<engine::AppOpenAd> loaded, const std::string& error);
};
