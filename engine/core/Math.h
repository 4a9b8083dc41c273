#pragma once
// World convention: y up, z forward, x right (left-handed). A positive turn about x
// tilts forward down, about y turns it right; Euler (x, y, z) applies z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

// Rotation of `degrees` about `axis` in the world convention.
inline Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

// Euler angles in degrees, applied z, then x, then y.
inline Quat euler(float x, float y, float z) {
    return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, Vec3{0, 0, 1});
}
inline Quat euler(const Vec3& e) { return euler(e.x, e.y, e.z); }

// Inverse of euler(): angles in degrees, each in [0, 360).
Vec3 eulerAngles(const Quat& q);

// Angle wrapped into (-180, 180].
float wrapAngle(float degrees);

// Rotation that looks along `forward` with `up` as near to up as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

}  // namespace engine
