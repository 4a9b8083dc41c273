/*
 * Converts rotations to Euler angles, wraps angles and builds look rotations, following the
 * conventions of the header.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {
// Maps -90 to 270; values within 0.0001 of 360 become 0, so rounding noise does not show as a full
// turn.
float positiveDegrees(float radians) {
    float d = radians * kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}
}  // namespace

Vec3 eulerAngles(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; column j is the image of axis j.
    const float sinX = -m[2][1];
    const float x = std::asin(std::fmax(-1.0f, std::fmin(1.0f, sinX)));
    float y, z;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and cannot
    // be told apart.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {positiveDegrees(x), positiveDegrees(y), positiveDegrees(z)};
}

float wrapAngle(float degrees) {
    // 270 becomes -90, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const float len = glm::length(forwardIn);
    if (len < 1e-6f) return Quat{1, 0, 0, 0};
    const Vec3 f = forwardIn / len;
    Vec3 r = glm::cross(upIn, f);
    // Forward is parallel to up here, so z stands in as up; if forward lies along z as well, x
    // serves as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{0, 0, 1}, f);
    if (glm::length(r) < 1e-6f) r = Vec3{1, 0, 0};
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
