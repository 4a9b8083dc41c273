#pragma once
// Marks the one root that carries the long-lived managers: the first survives every
// scene load, any later one (the splash scene loaded again) removes itself.
#include "engine/core/Component.h"

class ObjectDontDestroy : public engine::Component {
public:
    void awake() override;
};
