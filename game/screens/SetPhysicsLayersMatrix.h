#pragma once
// Bodies on physics layer 2 pass through each other.
#include "engine/core/Component.h"

class SetPhysicsLayersMatrix : public engine::Component {
public:
    void awake() override;
};
