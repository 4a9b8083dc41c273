#pragma once
// Opens the store page to rate the game; counts as rated.
#include "engine/core/Component.h"

class RateButton : public engine::Component {
public:
    void OnClick();
};
