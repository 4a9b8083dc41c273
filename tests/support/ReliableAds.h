#pragma once
// Ad-network tuning for fixtures that need ads to behave the same every run: no load or
// display failures, fixed latencies, the usual watching times.
#include "engine/services/ServiceTuning.h"

namespace testsupport {

inline void reliableAds(engine::ServiceTuning& tuning, double initDelay, double loadLatency) {
    tuning.adInitDelay = initDelay;
    tuning.adLoadLatencyMin = tuning.adLoadLatencyMax = loadLatency;
    tuning.adLoadFailureRate = 0;
    tuning.adDisplayFailureRate = 0;
    tuning.rewardedSeconds = 5;
    tuning.interstitialSeconds = 3;
}

}  // namespace testsupport
