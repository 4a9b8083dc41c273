/*
 * Keeps enabled cameras listed in the world's RenderRegistry, from which main picks one, and
 * converts between world space and screen pixels. Projection and picking both take their angle
 * from verticalFieldOfView, so they agree on narrow screens too. The pixel conversions divide by
 * the Screen's size, which must be set first.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

namespace engine {

REGISTER_COMPONENT(Camera) {}

Camera::~Camera() { Camera::onDisable(); }

void Camera::onEnable() { world().system<RenderRegistry>().cameras.add(this); }

void Camera::onDisable() {
    if (auto* r = world().findSystem<RenderRegistry>()) r->cameras.remove(this);
}

Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    if (auto* r = world.findSystem<RenderRegistry>())
        for (Camera* c : r->cameras)
            if (!best || c->depth > best->depth) best = c;
    return best;
}

Mat4 Camera::viewMatrix() const {
    // Rigid inverse of the pose, ignoring scale.
    const Mat4 pose = glm::translate(Mat4(1), object().position() + shake) * glm::mat4_cast(object().rotation());
    return glm::inverse(pose);
}

float Camera::verticalFieldOfView(float aspect) const {
    if (narrowestAspect <= 0 || aspect <= 0 || aspect >= narrowestAspect) return fieldOfView;
    // Scales the tangent, not the angle, since width at a given distance is tangent times aspect.
    // At 60 degrees, 9/16 and an aspect of 0.45, the tangent grows 1.25 times, from 0.577 to
    // 0.722, giving about 71.6 degrees.
    const float half = std::atan(std::tan(fieldOfView * kDeg2Rad / 2) * narrowestAspect / aspect);
    return std::min(2 * half / kDeg2Rad, 170.0f);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Left-handed: view space looks along +z, as the world does.
    return glm::perspectiveLH_NO(verticalFieldOfView(aspect) * kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToScreenPoint(const Vec3& p) const {
    const Vec2 size = object().world().system<Screen>().size;
    const Vec4 view = viewMatrix() * Vec4(p, 1);
    const Vec4 clip = projectionMatrix(size.x / size.y) * view;
    // A point level with the camera has w near 0, which would divide by zero. Behind it w is
    // negative and x and y come out mirrored, so check z before using them.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    return {(clip.x / w * 0.5f + 0.5f) * size.x, (clip.y / w * 0.5f + 0.5f) * size.y, view.z};
}

ScreenRay Camera::screenPointToRay(const Vec2& pixel) const {
    const Vec2 size = object().world().system<Screen>().size;
    const float aspect = size.x / size.y;
    const float ty = std::tan(verticalFieldOfView(aspect) * kDeg2Rad / 2);
    const float nx = pixel.x / size.x * 2 - 1, ny = pixel.y / size.y * 2 - 1;
    const Vec3 local = glm::normalize(Vec3(nx * ty * aspect, ny * ty, 1));
    return {object().position(), glm::normalize(object().rotation() * local)};
}

}  // namespace engine
