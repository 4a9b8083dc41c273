#pragma once
// A coloured frame round the screen that lights and fades: red light, a hit on the
// player's own runner. Over every canvas of the level, and it takes no touch.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

class EdgeFlash : public engine::Component {
public:
    static constexpr float kTime = 0.45f;

    // The flash's object, named `name`; it removes itself when it has faded.
    static engine::Object& Start(engine::World& world, const char* name, const engine::Vec4& color);

    void update() override;

private:
    engine::Vec4 color_{1};
    float age_ = 0;
};
