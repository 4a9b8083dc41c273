/*
 * Copies the four advertisement settings into static strings, replacing earlier values; code that
 * read them before keeps old ones.
 */
#include "game/core/Constant.h"

#include "engine/services/DeploymentSettings.h"

void Constant::ApplyDeploymentSettings(const engine::DeploymentSettings& settings) {
    ADMOB_BANNER = settings.bannerUnit;
    ADMOB_INTERSTITIAL = settings.interstitialUnit;
    ADMOB_REWARD = settings.rewardedUnit;
    MAX_SDK_KEY = settings.mediationKey;
}
