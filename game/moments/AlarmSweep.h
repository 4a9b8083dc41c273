#pragma once
// The alarm seen: the room's light turns red and swings to and fro, the crossed beam
// and its fence's emitters blaze, a mark stands over the frozen hand and the view
// pushes in a little before the lose screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
class Light;
class Camera;
}  // namespace engine

class AlarmSweep : public engine::Component {
public:
    static constexpr float kPush = 0.6f;      // world units towards what the camera sees
    static constexpr float kPushTime = 0.8f;  // seconds

    // The sweep's object, named `name`, standing at `at` (the beam that was crossed).
    static engine::Object& Start(engine::World& world, const char* name, const engine::Vec3& at);

    void update() override;

    // The fence whose beam was crossed, lit while the alarm sounds.
    engine::Ref<engine::Object> fence;

private:
    void light(float k);

    engine::Ref<engine::Light> light_;
    engine::Vec4 lightColor_{1};
    engine::Quat lightRotation_{1, 0, 0, 0};
    engine::Ref<engine::Camera> camera_;
    engine::Vec3 cameraFrom_{0};
    float age_ = 0;
};
