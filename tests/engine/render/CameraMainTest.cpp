/*
 * Checks which camera counts as a world's main one: the highest depth, the first created on a tie,
 * and none on an inactive object.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "support/EngineWorld.h"

namespace {

TEST(CameraMain, TheDeepestEnabledCameraWins) {
    testsupport::EngineWorld world;
    auto* level = world.createObject("Level").addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(world), level);
    engine::Object& studio = world.createObject("Studio");
    auto* preview = studio.addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(world), level) << "equal depth: the first one";
    preview->depth = 10;
    EXPECT_EQ(engine::Camera::main(world), preview);
    // Hides the whole object; the preview camera keeps its depth of 10 and still loses.
    studio.setActive(false);
    EXPECT_EQ(engine::Camera::main(world), level) << "a hidden camera does not count";
}

}  // namespace
