#pragma once
// The settings panel beneath the persistent root: sound, rating, the privacy policy
// and, when the store's "Debug" is above 0, the level pickers. The display's settings
// button opens it (SettingsButton); it takes the screen until closed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/level/LevelOverlay.h"

class SettingsPanel : public engine::Component, public LevelOverlay {
public:
    static engine::Ref<SettingsPanel> Instance;

    engine::Ref<engine::Object> root;
    engine::Ref<engine::Object> debugPanel;

    template <class F>
    void fields(F& f) {
        f("root", root);
        f("debugPanel", debugPanel);
    }

    void awake() override;
    void onDestroy() override;

    void Show();
    void Hide() override;
    bool isOpen() const { return root && root->activeSelf(); }
};
