#pragma once
// The lose screen. Retry shows an interstitial and plays the lost level again; Reward
// skips the level after a rewarded advertisement, without money.
#include "engine/core/Component.h"

class GameManager;

class LoseScene : public engine::Component {
public:
    void OnClickRetry();
    void OnClickReward();
    void CallBackReward();

private:
    GameManager* game(const char* operation) const;
    void loadLevel(GameManager& gm);
};
