/*
 * Moves the level camera between modes and keeps it on its target. ChangeModeCam tweens towards
 * the pose TransitionDestination works out, and EndTransition may then start the level. While
 * isTransition is set, lateUpdate leaves following to the tween, so the two don't fight over the
 * position. A fall overrides both modes and transitions with an orbit.
 */
#include "game/camera/CameraControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/core/tween/Tweens.h"
#include "game/camera/LevelStarter.h"

using engine::Vec3;

engine::Ref<CameraControl> CameraControl::Instance;

REGISTER_COMPONENT(CameraControl) { t.method("Victory", &CameraControl::Victory); }

void CameraControl::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

Vec3 CameraControl::TransitionDestination(const CameraModeInfo& mode) const {
    if (!mode.isFollow) return mode.camPos;
    const Vec3 cam = object().position();
    // Without a target the camera keeps its own value where the target's would be used.
    const Vec3 t = target ? target->position() : cam;
    Vec3 dest;
    // With freeX, a climbing mode keeps the camera's present x, while other follow modes travel to
    // camPos.x, where lateUpdate then leaves it.
    if (mode.isClimbMoutain) dest.x = mode.freeX ? cam.x : mode.camPos.x;
    else dest.x = mode.freeX ? mode.camPos.x : t.x;
    dest.y = mode.freeY ? cam.y : (target ? t.y + mode.height : cam.y);
    dest.z = mode.freeZ ? cam.z : (target ? t.z - mode.distance : cam.z);
    return dest;
}

void CameraControl::ChangeModeCam(std::shared_ptr<CameraModeInfo> _mode, bool isRevive) {
    if (!_mode) return;
    isTransition = true;
    currentCamMode = _mode;
    const Vec3 dest = TransitionDestination(*_mode);
    // The tween's callback can run after this component is gone, so it goes through a Ref and
    // checks it first.
    engine::Ref<CameraControl> self(this);
    world().tweens.move(object(), dest, durationChangeMode).onComplete([self, _mode, isRevive] {
        if (!self) return;
        self->isTransition = false;
        self->EndTransition(_mode, isRevive);
    });
    // A climbing follow mode gets no turn: the camera keeps the rotation it had.
    if (_mode->isFollow && !_mode->isClimbMoutain)
        world().tweens.rotate(object(), engine::euler(_mode->angle, 0, 0), durationChangeMode);
    else if (!_mode->isFollow)
        world().tweens.rotate(object(), engine::euler(_mode->camRotate), durationChangeMode);
}

void CameraControl::EndTransition(const std::shared_ptr<CameraModeInfo>& _mode, bool isRevive) {
    // Compares the record itself, not its values: a copy of playingMode would not start the level.
    if (!_mode || _mode != playingMode || isRevive) return;
    if (LevelStarter* level = world().findComponent<LevelStarter>()) level->StartLevel();
}

void CameraControl::Victory() {
    currentCamMode = victoryMode;
    if (confetti) confetti->setActive(true);
    isTransition = true;
    if (!victoryMode || !victoryMode->isFollow || !target) return;
    const Vec3 t = target->position();
    const Vec3 dest{t.x, t.y + victoryMode->height, t.z - victoryMode->distance};
    engine::Ref<CameraControl> self(this);
    world().tweens.move(object(), dest, durationChangeMode).onComplete([self] {
        if (self) self->isTransition = false;
    });
    world().tweens.rotate(object(), engine::euler(victoryMode->angle, 0, 0), durationChangeMode);
}

void CameraControl::lateUpdate() {
    engine::Object& cam = object();
    if (isFalling) {
        if (!target) return;
        const Vec3 centre = target->position();
        cam.lookAt(centre);
        // One turn moves both the offset and the rotation, so distance and aim hold; at 20 degrees
        // per second a full circle takes 18 seconds.
        const engine::Quat turn = engine::angleAxis(-kFallingOrbitSpeed * deltaTime(), engine::kUp);
        cam.setPosition(centre + turn * (cam.position() - centre));
        cam.setRotation(turn * cam.rotation());
        return;
    }
    if (!currentCamMode || !currentCamMode->isFollow || !target) return;
    const CameraModeInfo& mode = *currentCamMode;
    const Vec3 t = target->position();
    const Vec3 here = cam.position();
    if (mode.isClimbMoutain) {
        if (isTransition) return;
        // Climbing follows height whatever freeY says, and leaves x and rotation alone.
        cam.setPosition({here.x, t.y + mode.height, mode.freeZ ? here.z : t.z - mode.distance});
        return;
    }
    if (isTransition) return;
    cam.setRotation(engine::euler(mode.angle, 0, 0));
    // With nothing free, a target at (2, 1, 10), height 5 and distance 8 put the camera at (2, 6,
    // 2).
    cam.setPosition({mode.freeX ? here.x : t.x, mode.freeY ? here.y : t.y + mode.height,
                     mode.freeZ ? here.z : t.z - mode.distance});
}
