#pragma once
// The local stand-in of the ad-mediation client: a key, an initialisation that
// completes after a short delay, interstitial and rewarded advertisements loaded by
// ad-unit identifier (with latency and a failure rate from the deployment settings),
// readiness, showing, and a banner. Replies arrive at fixed game times, drawn from the
// seeded generator, so runs repeat exactly.
//
// A shown advertisement is a full-screen overlay of the game ("Advertisement", a
// countdown, a close control named "AdClose"). A rewarded one grants its reward when
// its countdown ends; closing it hides it, and closing early grants nothing.
//
// Every request and reply goes to the events log (client "ads") by format, never by
// ad-unit identifier, since identifiers are deployment secrets.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/services/GameTimeQueue.h"
#include "engine/services/ServiceTuning.h"

namespace engine {

class World;

class AdNetwork : public System {
public:
    enum class Format { Interstitial, Rewarded, Banner };
    enum class BannerPosition { TopCenter, BottomCenter };

    static constexpr int kErrorNoFill = 204;
    static constexpr int kErrorNotInitialized = -5;
    static constexpr int kErrorNotReady = -24;
    static constexpr int kErrorAlreadyShowing = -23;
    static constexpr int kErrorDisplay = -4205;

    using UnitHandler = std::function<void(const std::string& adUnitId)>;
    using ErrorHandler = std::function<void(const std::string& adUnitId, int errorCode)>;

    // Handlers of one full-screen format; every registered handler runs, in order.
    struct FullScreenEvents {
        std::vector<UnitHandler> onLoaded;
        std::vector<ErrorHandler> onLoadFailed;
        std::vector<UnitHandler> onDisplayed;
        std::vector<ErrorHandler> onDisplayFailed;
        std::vector<UnitHandler> onClicked;
        std::vector<UnitHandler> onReceivedReward;  // rewarded only
        std::vector<UnitHandler> onHidden;
    };
    struct BannerEvents {
        std::vector<UnitHandler> onLoaded;
        std::vector<ErrorHandler> onLoadFailed;
        std::vector<UnitHandler> onClicked;
    };

    // The full-screen advertisement on screen.
    struct Showing {
        Format format = Format::Interstitial;
        std::string adUnitId;
        double shownAt = 0;
        double seconds = 0;  // the countdown
        bool rewardGranted = false;
    };

    explicit AdNetwork(World& world);
    ~AdNetwork() override;

    // Tuning; the deployment settings' values unless set here (tests).
    ServiceTuning tuning;

    std::vector<std::function<void()>> onInitialized;
    FullScreenEvents interstitialEvents;
    FullScreenEvents rewardedEvents;
    BannerEvents bannerEvents;

    void setSdkKey(const std::string& key);
    void initialize();
    bool isInitialized() const { return initialized_; }

    void loadInterstitial(const std::string& adUnitId);
    bool isInterstitialReady(const std::string& adUnitId) const;
    void showInterstitial(const std::string& adUnitId);
    void loadRewarded(const std::string& adUnitId);
    bool isRewardedReady(const std::string& adUnitId) const;
    void showRewarded(const std::string& adUnitId);

    // A banner is created hidden. Showing one that is not created yet is remembered
    // and applied when it is.
    void createBanner(const std::string& adUnitId, BannerPosition position);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    bool isBannerVisible() const;
    bool isBannerLoaded() const;

    const std::optional<Showing>& showing() const { return showing_; }
    // Seconds left on the countdown of the advertisement on screen (0 when none).
    double showingRemaining() const;
    // The overlay's close control and the advertisement itself.
    void closeShowing();
    void clickShowing();

    void afterUpdate() override;

    // The overlay object while one is shown (the game draws it).
    Object* overlay() const;

private:
    enum class UnitState { Empty, Loading, Ready };
    struct Unit {
        UnitState state = UnitState::Empty;
        long long generation = 0;
    };
    struct Banner {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        bool loaded = false;
        bool visible = false;
    };

    void load(Format format, const std::string& adUnitId);
    void show(Format format, const std::string& adUnitId);
    FullScreenEvents& events(Format format) { return format == Format::Interstitial ? interstitialEvents : rewardedEvents; }
    std::map<std::string, Unit>& units(Format format) { return format == Format::Interstitial ? interstitial_ : rewarded_; }
    bool ready(Format format, const std::string& adUnitId) const;
    void log(const std::string& event, Format format, int errorCode = 0);
    void refreshBannerView();
    void openOverlay();
    void closeOverlay();

    World& world_;
    GameTimeQueue queue_;
    bool hasKey_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::string, Unit> interstitial_;
    std::map<std::string, Unit> rewarded_;
    std::vector<Banner> banners_;
    std::vector<std::string> pendingBannerShows_;
    std::optional<Showing> showing_;
    Ref<Object> overlay_;
    Ref<Object> bannerView_;
};

}  // namespace engine
