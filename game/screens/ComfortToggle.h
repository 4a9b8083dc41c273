#pragma once
// A switch of the settings panel for one of the player's comfort settings: `key` is
// "ReducedMotion", "Captions" or "Vibration" (GameSettings); the switch shows the saved
// choice and every flip is saved at once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Toggle.h"

class ComfortToggle : public engine::Component {
public:
    std::string key;
    engine::Ref<engine::ui::Toggle> toggle;

    template <class F>
    void fields(F& f) {
        f("key", key);
        f("toggle", toggle);
    }

    void start() override;
    void OnToggleChange(bool on);
};
