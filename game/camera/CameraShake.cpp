/*
 * Start arms a fading wobble on the main camera's object, adding the component on first use, and
 * update turns the time left into the camera's shake offset.
 */
#include "game/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(CameraShake) {}

void CameraShake::Start(engine::World& world, float amplitude, float duration) {
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera || duration <= 0 || !GameSettings::Of(world).MayShake()) return;
    CameraShake* shake = camera->object().getComponent<CameraShake>();
    if (!shake) shake = camera->object().addComponent<CameraShake>();
    // Strength left, counted linearly: 0.4 halfway through counts as 0.2, so a new 0.1 is dropped
    // and a new 0.3 takes over.
    const float now = shake->left_ > 0 ? shake->amplitude_ * shake->left_ / shake->duration_ : 0;
    if (now > amplitude) return;
    shake->amplitude_ = amplitude;
    shake->duration_ = duration;
    shake->left_ = duration;
}

void CameraShake::update() {
    auto* camera = object().getComponent<engine::Camera>();
    if (!camera) return;
    if (left_ <= 0) {
        camera->shake = engine::Vec3(0);
        return;
    }
    clock_ += deltaTime();
    left_ = std::max(0.0f, left_ - deltaTime());
    const float k = left_ / duration_;
    // Squared, so the wobble dies away smoothly: halfway through, a quarter of the amplitude
    // remains.
    const float a = amplitude_ * k * k;
    camera->shake = a * (std::sin(clock_ * 53.0f) * object().right() + 0.8f * std::sin(clock_ * 71.0f + 1.3f) * object().up());
}
