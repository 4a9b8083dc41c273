#pragma once
// The lose screen. Retry plays the lost level again at once.
#include "engine/core/Component.h"

class LoseScene : public engine::Component {
public:
    void OnClickRetry();
};
