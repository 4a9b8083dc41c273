#pragma once
// The display's settings button: opens the long-lived settings panel.
#include "engine/core/Component.h"

class SettingsButton : public engine::Component {
public:
    void OnClick();
};
