#pragma once
// A shot seen on its way: a thin red line from the gun to the runner it aims at, held
// while the bullet flies and fading once it has landed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
class LineRenderer;
}  // namespace engine

class SightLine : public engine::Component {
public:
    static constexpr float kFade = 0.25f;
    static constexpr float kLongest = 2.5f;

    static engine::Object& Start(engine::World& world, engine::Object& gun, engine::Object& target,
                                 engine::Object& bullet);

    void update() override;

private:
    engine::Ref<engine::Object> gun_, target_, bullet_;
    engine::Ref<engine::LineRenderer> line_;
    float age_ = 0;
    float fading_ = -1;
};
