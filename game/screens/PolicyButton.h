#pragma once
// Opens the privacy policy in the browser.
#include "engine/core/Component.h"

class PolicyButton : public engine::Component {
public:
    void OnClick();
};
