/*
 * Counts the level's reward onto the displayed balance one diamond at a time, then leaves for the
 * next level. Either button leads to ShowMoneyBonus, which splits the sum into six shares and
 * starts the effect; each landing calls OnCountMoney, and the sixth schedules ChangeScene. The
 * count is for display: the real balance is GameManager's, and only the advertisement path adds to
 * it here. Once isClicked is set, both buttons do nothing.
 */
#include "game/screens/WinScene.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/services/AdManager.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(WinScene) {
    t.method("OnClickContinue", &WinScene::OnClickContinue);
    t.method("OnClickReward", &WinScene::OnClickReward);
    t.method("CallBackReward", &WinScene::CallBackReward);
    t.method("ShowMoneyBonus", &WinScene::ShowMoneyBonus);
    t.method("OnCountMoney", &WinScene::OnCountMoney);
    t.method("ChangeScene", &WinScene::ChangeScene);
}

GameManager* WinScene::game(const char* operation) const {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) engine::Log::error(std::string("WinScene.") + operation + ": there is no GameManager (the win screen needs the game's long-lived managers)");
    return gm;
}

void WinScene::show(int amount) {
    if (lblCurrentMoney) lblCurrentMoney->setText(std::to_string(amount));
}

void WinScene::start() {
    Moments::Play(world(), Moment::Win, object().position());
    if (AdManager::Instance) AdManager::Instance->ShowBanner();
    GameManager* gm = game("start");
    if (!gm) return;
    // The balance before this level's reward, which the count-up then adds.
    totaMoney = gm->currentMoney - gm->currentMoneyPerLevel;
    // With a balance of 130 and 30 per level, the figure starts at 100.
    show(totaMoney);
}

void WinScene::OnClickContinue() {
    if (isClicked) return;
    GameManager* gm = game("OnClickContinue");
    if (!gm) return;
    // Set only after the GameManager is found, so a click that failed does not lock the buttons.
    isClicked = true;
    ShowMoneyBonus(gm->currentMoneyPerLevel);
}

void WinScene::OnClickReward() {
    if (isClicked) return;
    if (!AdManager::Instance) {
        engine::Log::error("WinScene.OnClickReward: there is no AdManager");
        return;
    }
    // isClicked stays clear until the reward arrives, so a player who closes the advertisement
    // early can still press Continue.
    engine::Ref<WinScene> self(this);
    AdManager::Instance->ShowRewardAd(
        TypeReward::Money,
        [self] {
            if (self) self->CallBackReward();
        },
        nullptr);
}

void WinScene::CallBackReward() {
    GameManager* gm = game("CallBackReward");
    if (!gm) return;
    isClicked = true;
    // RewardLabel reads this flag to show the raised figure, and ChangeScene reads it to leave out
    // the interstitial.
    isWacthReward = true;
    // The base was credited at the win; the advertisement adds the other four.
    gm->GetMoney((kRewardMultiplier - 1) * gm->currentMoneyPerLevel);
    // The count covers all five shares because the figure on screen starts from before the base:
    // with a base of 30, GetMoney is given 120 and the diamonds count 150.
    ShowMoneyBonus(kRewardMultiplier * gm->currentMoneyPerLevel);
    gm->SaveInfo();
}

void WinScene::ShowMoneyBonus(int money) {
    // Whole-number division: 50 / 6 gives 8, so six landings add 48, and the last one shows the
    // true balance to make up the 2.
    const int per = money / kDiamonds;
    countMoney = per;
    if (!effectDiamon) {
        engine::Log::error("WinScene.ShowMoneyBonus: there is no diamond effect to play");
        return;
    }
    effectDiamon->numPerDiamond = per;
    effectDiamon->StartEffect();
    // No diamond lands before its flight of at least 0.5 s, so this is in time.
    engine::Ref<WinScene> self(this);
    effectDiamon->SetOnCompleteJump([self](int value) {
        if (self) self->OnCountMoney(value);
    });
}

void WinScene::OnCountMoney(int) {
    SoundBoard::Play(Sounds::kCoin);
    ++countJumpMoney;
    totaMoney += countMoney;
    show(totaMoney);
    // The equality holds for a single landing, so the scene change is scheduled once.
    if (countJumpMoney == kDiamonds) {
        // The true balance absorbs what the division by six left over.
        if (GameManager* gm = game("OnCountMoney")) show(gm->currentMoney);
        invoke(&WinScene::ChangeScene, 0.5f);
    }
}

void WinScene::ChangeScene() {
    if (!isWacthReward && AdManager::Instance) AdManager::Instance->ShowInterstitial();
    GameManager* gm = game("ChangeScene");
    if (!gm) return;
    gm->LoadScenenAsync(1.0f, "Level_" + std::to_string(gm->currentLevel));
}
