#pragma once
// The level camera: four named modes, timed transitions between them, and a follow
// step after every other per-frame step. An explosion death sends it into a slow
// orbit round the falling ragdoll.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/camera/CameraModeInfo.h"

namespace engine {
class Camera;
}

class CameraControl : public engine::Component {
public:
    static engine::Ref<CameraControl> Instance;

    engine::Ref<engine::Object> target;
    std::shared_ptr<CameraModeInfo> homeMode = std::make_shared<CameraModeInfo>();
    std::shared_ptr<CameraModeInfo> playingMode = std::make_shared<CameraModeInfo>();
    std::shared_ptr<CameraModeInfo> victoryMode = std::make_shared<CameraModeInfo>();
    std::shared_ptr<CameraModeInfo> loseMode = std::make_shared<CameraModeInfo>();
    // The mode in force; none until the first transition.
    std::shared_ptr<CameraModeInfo> currentCamMode;
    float durationChangeMode = 1;
    bool isTransition = false;
    engine::Ref<engine::Object> confetti;
    bool isFalling = false;
    bool isFire = false;
    engine::Ref<engine::Camera> mCamera;
    float originFOV = 61.5f;

    template <class F>
    void fields(F& f) {
        f("target", target);
        f("homeMode", homeMode);
        f("playingMode", playingMode);
        f("victoryMode", victoryMode);
        f("loseMode", loseMode);
        f("durationChangeMode", durationChangeMode);
        f("isTransition", isTransition);
        f("confetti", confetti);
        f("isFalling", isFalling);
        f("isFire", isFire);
        f("mCamera", mCamera);
        f("originFOV", originFOV);
    }

    void awake() override;
    void lateUpdate() override;

    void ChangeModeCam(std::shared_ptr<CameraModeInfo> _mode, bool isRevive);
    void EndTransition(const std::shared_ptr<CameraModeInfo>& _mode, bool isRevive);
    void Victory();

    // Degrees per second of the orbit round a falling ragdoll.
    static constexpr float kFallingOrbitSpeed = 20;

private:
    engine::Vec3 TransitionDestination(const CameraModeInfo& mode) const;
};
