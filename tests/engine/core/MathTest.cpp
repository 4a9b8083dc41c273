/*
 * Fixes the sign and order of rotations that the rest of the engine relies on: positive yaw turns
 * forward to the right, and Euler angles apply z first, then x, then y. Rotations are checked by
 * what they do to an axis or by comparing quaternions, not angle by angle.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

namespace {
void expectVec(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}
}  // namespace

TEST(WorldConvention, EulerAnglesTurnAxesAsTheGameExpects) {
    struct Case {
        Vec3 euler;
        Vec3 axis;
        Vec3 expected;
        const char* what;
    };
    // The mixed cases fix the order. With (90, 90, 0) pitch first tips forward to (0, -1, 0),
    // which yaw leaves alone; yaw first would end at (1, 0, 0).
    const Case cases[] = {
        {{0, 90, 0}, kForward, {1, 0, 0}, "positive yaw turns forward to the right"},
        {{0, -90, 0}, kForward, {-1, 0, 0}, "negative yaw turns forward to the left"},
        {{90, 0, 0}, kForward, {0, -1, 0}, "positive pitch tilts forward down"},
        {{-45, 0, 0}, kForward, {0, 0.70710678f, 0.70710678f}, "negative pitch tilts forward up"},
        {{0, 0, 90}, kRight, {0, 1, 0}, "positive roll turns right to up"},
        {{90, 90, 0}, kForward, {0, -1, 0}, "x applies before y"},
        {{0, 90, 90}, kUp, {0, 0, 1}, "z applies first, then y"},
        {{30, 0, 90}, kRight, {0, 0.8660254f, 0.5f}, "z applies before x"},
    };
    for (const Case& c : cases) expectVec(euler(c.euler) * c.axis, c.expected, c.what);
}

TEST(WorldConvention, EulerAnglesReadBackTheSameRotation) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-30, 45, 0}, {80, -170, 10}, {0, 330, 0}};
    for (const Vec3& e : cases) {
        const Quat q = euler(e);
        // Compares rotations, not angles, because different angles can describe one rotation: -30
        // reads back as 330.
        const Quat back = euler(eulerAngles(q));
        // q and -q are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    // Angles read back in [0, 360).
    EXPECT_NEAR(eulerAngles(euler(0, -30, 0)).y, 330.0f, 1e-3);
}

TEST(WorldConvention, LookRotationFacesTheGivenDirection) {
    // Includes a direction of length other than 1, and straight up, where a cross product with the
    // y axis would vanish.
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {0.3f, -0.5f, 0.8f}, {0, 1, 0}};
    for (const Vec3& d : dirs) expectVec(lookRotation(d) * kForward, glm::normalize(d), "look");
}
