#pragma once
// How the local stand-ins of the outside clients behave: latencies in seconds of game
// time (drawn between min and max from the seeded generator) and failure rates.
#include <string>

namespace engine {

struct ServiceTuning {
    // Ad mediation client.
    double adInitDelay = 0.5;
    double adLoadLatencyMin = 0.5;
    double adLoadLatencyMax = 2.0;
    double adLoadFailureRate = 0.1;
    double adDisplayFailureRate = 0.0;
    double bannerLatency = 0.3;
    double interstitialSeconds = 3.0;  // countdown shown on an interstitial
    double rewardedSeconds = 5.0;      // watching time before the reward is granted
    // App-open client.
    double appOpenLoadLatencyMin = 0.5;
    double appOpenLoadLatencyMax = 2.0;
    double appOpenLoadFailureRate = 0.1;
    // Analytics client.
    double analyticsCheckLatencyMin = 0.2;
    double analyticsCheckLatencyMax = 0.6;
    std::string analyticsDependencyStatus = "Available";
    // Attribution client.
    double attributionConversionLatency = 1.0;
};

}  // namespace engine
