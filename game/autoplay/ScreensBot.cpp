#include "game/autoplay/ScreensBot.h"

#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdOverlay.h"
#include "game/autoplay/Autoplay.h"

namespace game {

namespace {

bool readAdsSetting() {
    const char* v = std::getenv(ScreensBot::kAdsVariable);
    if (!v || !*v) return false;
    const std::string s = v;
    if (s == "1" || s == "true" || s == "yes") return true;
    if (s != "0" && s != "false" && s != "no") {
        std::string message = "autoplay: ";
        message.append(ScreensBot::kAdsVariable).append("=\"").append(s);
        message.append("\" is not 1 or 0; the bot leaves rewarded advertisements alone");
        engine::Log::warning(message);
    }
    return false;
}

}  // namespace

ScreensBot::ScreensBot() : tryAds_(readAdsSetting()) {}

bool ScreensBot::wants(engine::World& world) {
    if (engine::AdOverlay::find(world)) return true;
    const std::string& scene = world.activeSceneName();
    return scene == "Win" || scene == "Lose";
}

void ScreensBot::reset() {
    // What is on screen is new; an advertisement that is up stays up across the change.
    sceneSeen_ = -1;
    lastChoice_ = -1;
    triedReward_ = false;
    choseGoOn_ = false;
}

void ScreensBot::step(engine::World& world) {
    if (answerAd(world)) return;
    const std::string& scene = world.activeSceneName();
    if (scene == "Win") answerScreen(world, "RewardButton", "ContinueButton");
    else if (scene == "Lose") answerScreen(world, "SkipButton", "RetryButton");
}

bool ScreensBot::answerAd(engine::World& world) {
    const double now = world.clock.time;
    if (!engine::AdOverlay::find(world)) {
        if (adSeen_ >= 0) lastChoice_ = now;  // a beat after the advertisement before the next choice
        adSeen_ = adClicked_ = rewardSeen_ = -1;
        return false;
    }
    if (adSeen_ < 0) adSeen_ = now;
    bool rewarded = false, granted = false;
    double remaining = 0;
    if (auto* net = world.findSystem<engine::AdNetwork>(); net && net->showing()) {
        rewarded = net->showing()->format == engine::AdNetwork::Format::Rewarded;
        granted = net->showing()->rewardGranted;
        remaining = net->showingRemaining();
    }
    if (!granted) rewardSeen_ = -1;
    else if (rewardSeen_ < 0) rewardSeen_ = now;
    bool close;
    if (rewarded && tryAds_) {
        // Closing before the reward is in forfeits it; a reward that never comes is
        // given up on a while after the countdown.
        close = granted ? now - rewardSeen_ >= kAfterRewardSeconds : remaining <= 0 && now - adSeen_ >= 30;
    } else {
        close = now - adSeen_ >= kInterstitialSeconds;
    }
    // One tap, and another only if the first did not take.
    if (close && (adClicked_ < 0 || now - adClicked_ >= 0.5)) {
        world.system<engine::Input>().click(engine::AdOverlay::kCloseName);
        adClicked_ = now;
    }
    return true;
}

void ScreensBot::answerScreen(engine::World& world, const std::string& rewardButton, const std::string& plainButton) {
    const double now = world.clock.time;
    if (sceneSeen_ < 0) sceneSeen_ = now;
    if (now - sceneSeen_ < kLookSeconds) return;
    auto& input = world.system<engine::Input>();
    if (tryAds_ && !triedReward_) {
        triedReward_ = true;
        lastChoice_ = now;
        input.click(rewardButton);
        return;
    }
    // Pressed again only when the screen has not moved on for a long while.
    const double wait = choseGoOn_ ? 5.0 : (triedReward_ ? kGiveUpSeconds : 0.0);
    if (lastChoice_ >= 0 && now - lastChoice_ < wait) return;
    choseGoOn_ = true;
    lastChoice_ = now;
    input.click(plainButton);
}

REGISTER_AUTOPLAY(ScreensBot)

}  // namespace game
