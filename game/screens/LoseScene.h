#pragma once
// The lose screen. Retry shows an interstitial and plays the lost level again; Reward
// skips the level after a rewarded advertisement, without money. A short jingle greets it.
#include "engine/core/Component.h"
#include "game/sound/SceneMusic.h"

class GameManager;

class LoseScene : public engine::Component, public SceneMusic {
public:
    Loop musicLoop() const override { return Loop::Calm; }
    // Only the lose jingle: the screen waits for a choice.
    void start() override;
    void OnClickRetry();
    void OnClickReward();
    void CallBackReward();

private:
    GameManager* game(const char* operation) const;
    void loadLevel(GameManager& gm);
};
