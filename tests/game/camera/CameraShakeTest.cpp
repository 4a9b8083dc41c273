/*
 * Starts a shake on a world with one camera and samples the view offset frame by frame. The offset
 * must move within a bound, leave the object's position alone and return to zero.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraShake.h"
#include "support/EngineWorld.h"

TEST(CameraShake, JoltsTheViewNotThePoseAndSettles) {
    testsupport::EngineWorld w;
    engine::Object& eye = w.createObject("Camera");
    auto* camera = eye.addComponent<engine::Camera>();
    eye.setPosition({1, 2, 3});
    w.frame(1.0 / 60);
    CameraShake::Start(w, 0.3f, 0.5f);
    float largest = 0;
    // Twenty frames are a third of a second, so the half-second shake is still running when the
    // weaker one is tried.
    for (int i = 0; i < 20; ++i) {
        w.frame(1.0 / 60);
        largest = std::max(largest, glm::length(camera->shake));
        EXPECT_LE(glm::length(camera->shake), 0.3f * 1.3f);
    }
    EXPECT_GT(largest, 0.05f) << "the view moves";
    EXPECT_EQ(eye.position(), engine::Vec3(1, 2, 3)) << "the pose stays";
    CameraShake::Start(w, 0.01f, 0.5f);  // weaker than what runs: ignored
    // Had the weaker shake replaced the first, the amplitude would be 0.01. The component was put
    // on the camera's object by Start.
    EXPECT_GT(eye.getComponent<CameraShake>()->amplitude(), 0.2f);
    for (int i = 0; i < 30; ++i) w.frame(1.0 / 60);
    // Compared exactly: the offset must be reset to zero, not just faded close to it.
    EXPECT_EQ(camera->shake, engine::Vec3(0)) << "settled after its time";
}
