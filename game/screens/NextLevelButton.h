#pragma once
// Goes straight to the current level's scene.
#include "engine/core/Component.h"

class NextLevelButton : public engine::Component {
public:
    void OnClick();
};
