#pragma once
// The win screen. The level's base reward was credited when the level was won; the
// screen shows the balance from before it and counts it up with flying diamonds:
// Continue plays the base, Reward plays an advertisement that raises it to five times
// the base. Then it leaves for the next level (already advanced at the win).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/screens/EffectDiamond.h"
#include "game/sound/SceneMusic.h"

class GameManager;

class WinScene : public engine::Component, public SceneMusic {
public:
    Loop musicLoop() const override { return Loop::Calm; }
    bool isClicked = false;
    bool isWacthReward = false;
    engine::Ref<engine::ui::Text> lblReward;
    engine::Ref<engine::ui::Text> lblmoney;
    engine::Ref<engine::ui::Text> lblCurrentMoney;
    engine::Ref<EffectDiamond> effectDiamon;
    int countJumpMoney = 0;
    int countMoney = 0;
    int totaMoney = 0;

    static constexpr int kDiamonds = 6;
    static constexpr int kRewardMultiplier = 5;

    template <class F>
    void fields(F& f) {
        f("isClicked", isClicked);
        f("isWacthReward", isWacthReward);
        f("lblReward", lblReward);
        f("lblmoney", lblmoney);
        f("lblCurrentMoney", lblCurrentMoney);
        f("effectDiamon", effectDiamon);
        f("countJumpMoney", countJumpMoney);
        f("countMoney", countMoney);
        f("totaMoney", totaMoney);
    }

    void start() override;
    void OnClickContinue();
    void OnClickReward();
    void CallBackReward();
    void ShowMoneyBonus(int money);
    void OnCountMoney(int value);
    void ChangeScene();

private:
    GameManager* game(const char* operation) const;
    void show(int amount);
};
