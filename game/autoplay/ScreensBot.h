#pragma once
// The demo bot on the screens between levels, and on every advertisement.
// On a win it presses Continue, on a loss Retry, after a moment's look at the screen.
// With GRABDASH_AUTOPLAY_ADS=1 in the environment it first tries the rewarded choice
// (the x5 reward, the level skip) and falls back to Continue or Retry when nothing
// happens. An advertisement on screen, in any scene, is closed like a player would:
// an interstitial as soon as its close button has been there a second, a rewarded one
// once its countdown has run out and the reward is in.
#include <string>

#include "game/autoplay/AutoplayStrategy.h"

namespace game {

class ScreensBot : public AutoplayStrategy {
public:
    // Reads GRABDASH_AUTOPLAY_ADS.
    ScreensBot();
    explicit ScreensBot(bool tryAds) : tryAds_(tryAds) {}

    static constexpr const char* kAdsVariable = "GRABDASH_AUTOPLAY_ADS";
    // A player's look at a screen before choosing.
    static constexpr double kLookSeconds = 0.8;
    // How long a rewarded choice may show nothing before the bot takes the plain one.
    static constexpr double kGiveUpSeconds = 1.5;
    // How long an interstitial stays before the bot taps its close button.
    static constexpr double kInterstitialSeconds = 1.0;
    // How long after the reward is in the bot taps close.
    static constexpr double kAfterRewardSeconds = 0.4;

    bool tryAds() const { return tryAds_; }

    // Ads take precedence over whatever plays the scene behind them.
    int priority() const override { return 100; }
    bool wants(engine::World& world) override;
    void step(engine::World& world) override;
    void reset() override;

private:
    bool answerAd(engine::World& world);
    void answerScreen(engine::World& world, const std::string& rewardButton, const std::string& plainButton);

    bool tryAds_ = false;
    double sceneSeen_ = -1;
    double lastChoice_ = -1;
    bool triedReward_ = false;
    bool choseGoOn_ = false;
    double adSeen_ = -1;
    double adClicked_ = -1;
    double rewardSeen_ = -1;
};

}  // namespace game
