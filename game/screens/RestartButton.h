#pragma once
// Starts the scene that is on screen again, then asks for an interstitial.
#include "engine/core/Component.h"

class RestartButton : public engine::Component {
public:
    void OnClick();
};
