#pragma once
// The heads-up display of a level: play button, mission title, target panel, and the
// in-game controls (retry, settings, shop) that go when the level ends.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

class HudLevel;

class GUIManager : public engine::Component {
public:
    static engine::Ref<GUIManager> Instance;

    engine::Ref<engine::Object> playButton;
    engine::Ref<engine::ui::Text> titleGame;
    engine::Ref<engine::Object> PanelItem;
    bool isClickedButton = false;
    engine::Ref<engine::Object> retryButtonObj;
    bool isWacthReward = false;
    engine::Ref<engine::Object> buttonSetting;
    engine::Ref<engine::Object> buttonShop;

    template <class F>
    void fields(F& f) {
        f("playButton", playButton);
        f("titleGame", titleGame);
        f("PanelItem", PanelItem);
        f("isClickedButton", isClickedButton);
        f("retryButtonObj", retryButtonObj);
        f("isWacthReward", isWacthReward);
        f("buttonSetting", buttonSetting);
        f("buttonShop", buttonShop);
    }

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The mission title the level manager writes.
    void SetTitle(const std::string& text);
    void OnClickStartGame();
    void OnClickSkin();
    void HideIngamePanel();
    void HideButton(bool visible);

    // The level is won or lost: the shop and settings stay shut until the scene changes.
    bool OutcomeDecided() const { return outcomeDecided_; }

private:
    // The level this HUD serves; null in a scene without one.
    HudLevel* level() const;

    bool outcomeDecided_ = false;
};
