#pragma once
// A homing bullet. Each physics step it turns to its runner, moves, and sweeps the
// whole step with a ray that collects every collider, so it never skips a thin target
// and passes through everything but the runner it was fired at.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class AudioSource;
}

class Bullet : public engine::Component {
public:
    engine::Ref<engine::Object> target;
    float speed = 30;
    engine::Vec3 prePos{0, 0, 0};
    engine::Ref<engine::Object> renderObject;
    float speedRotate = 720;
    float timeLife = 2;
    bool isFollow = true;
    engine::Vec3 poinTarget{0, 0, 0};
    bool isPlayer = false;
    engine::Ref<engine::AudioSource> flySound;
    engine::Vec3 originPoint{0, 0, 0};
    std::vector<engine::Ref<engine::Object>> mList;
    engine::Ref<engine::Object> mParrent;

    template <class F>
    void fields(F& f) {
        f("target", target);
        f("speed", speed);
        f("prePos", prePos);
        f("renderObject", renderObject);
        f("speedRotate", speedRotate);
        f("timeLife", timeLife);
        f("isFollow", isFollow);
        f("poinTarget", poinTarget);
        f("isPlayer", isPlayer);
        f("flySound", flySound);
        f("originPoint", originPoint);
        f("mList", mList);
        f("mParrent", mParrent);
    }

    void start() override;
    void fixedUpdate() override;

    // `_mList`, when given, is a pool the bullet was taken from: it leaves it.
    void SetTarget(engine::Ref<engine::Object> _target, std::vector<engine::Ref<engine::Object>>* _mList);
    void HideObject();

    // Height above the runner's feet that a homing bullet steers for.
    static constexpr float kAimHeight = 0.5f;

private:
    std::vector<engine::RaycastHit> hits_;  // kept from step to step
};
