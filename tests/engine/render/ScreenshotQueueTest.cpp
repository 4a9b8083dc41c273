#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ScreenshotQueue.h"
#include "support/TempDir.h"

using namespace engine;
using rendertest::Scene;

namespace {

// Frames captured one after another, each read back before the next is drawn over it and
// the last left to the end: each file holds its own frame, and the ones that cannot be
// written are named in the order they were taken.
TEST(ScreenshotQueue, EachFileHoldsItsOwnFrameAndFailuresComeInOrder) {
    REQUIRE_GL();
    testsupport::TempDir dir;
    Scene s;
    // Above the middle: a picture stored bottom row first would show it below.
    MeshRenderer* box = s.flat({0, 1.5f, 8}, {1, 0, 0, 1});
    ScreenshotQueue shots(*rendertest::sharedDisplay());
    const Vec4 colours[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        box->setColor(colours[i]);
        shots.collect(true);
        s.renderer.renderFrame();
        shots.capture((dir / ("shot" + std::to_string(i) + ".png")).string());
        if (i == 1) shots.capture((dir / "missing" / "first.png").string());
        if (i == 2) shots.capture((dir / "missing" / "second.png").string());
        // The GL may or may not have drawn it yet.
        shots.collect(false);
    }
    EXPECT_EQ(shots.finish(), (std::vector<std::string>{(dir / "missing" / "first.png").string(),
                                                         (dir / "missing" / "second.png").string()}));
    for (int i = 0; i < 4; ++i) {
        const Image png = Image::load((dir / ("shot" + std::to_string(i) + ".png")).string());
        ASSERT_EQ(png.width, 90) << i;
        ASSERT_EQ(png.height, 160) << i;
        EXPECT_TRUE(rendertest::near(png.at(45, 54), colours[i])) << "frame " << i;
        EXPECT_TRUE(rendertest::near(png.at(45, 106), {1, 1, 1, 1})) << "frame " << i << ", below the middle";
        EXPECT_EQ(png.at(45, 54).w, 1.0f) << "opaque";
    }
    EXPECT_TRUE(shots.finish().empty()) << "a second finish has nothing left";
}

}  // namespace
