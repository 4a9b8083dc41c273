/*
 * Draws a tilted red box on white in a small headless window and counts the pixels that are
 * neither colour. Without samples there must be none; with four, the slanted edges must show in
 * the image read back. Each display created here takes over the GL, so it is handed back to the
 * shared display afterwards.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace engine;

namespace {

// Pixels of a frame that are neither of the two flat colours drawn: edges blended.
int blendedPixels(int samples) {
    Display display;
    // -1 keeps a display that could not be created apart from a frame with no blended pixels.
    if (!display.create({.headless = true, .width = 90, .height = 160, .samples = samples, .samplesOnSoftware = true}))
        return -1;
    int blended = 0;
    {
        // The inner block ends the world and its renderer while the display still exists.
        testsupport::EngineWorld world{7};
        auto& renderer = world.system<Renderer>();
        renderer.setDisplay(&display);
        world.createObject("Main Camera").addComponent<Camera>()->backgroundColor = {1, 1, 1, 1};
        Object& o = world.createObject("Diamond");
        o.setPosition({0, 0, 6});
        // The tilt makes the edges cross pixels; upright edges could fall between them and leave
        // nothing to blend.
        o.setEuler({0, 0, 30});
        o.setLocalScale(Vec3(2));
        auto* r = o.addComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(Vec4(1, 0, 0, 1));
        // Lighting would shade the red, and those pixels would count as blended.
        m->lit = false;
        r->setSharedMaterial(m);
        renderer.renderFrame();
        const Image img = display.readPixels();
        // The frame read back is the one drawn: the box in the middle, the sky in a corner.
        EXPECT_TRUE(rendertest::near(img.at(45, 80), {1, 0, 0, 1})) << samples << " samples";
        EXPECT_TRUE(rendertest::near(img.at(2, 2), {1, 1, 1, 1})) << samples << " samples";
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Vec4 c = img.at(x, y);
                if (!rendertest::near(c, {1, 0, 0, 1}, 0.02f) && !rendertest::near(c, {1, 1, 1, 1}, 0.02f)) ++blended;
            }
        renderer.setDisplay(nullptr);
    }
    // The other tests' window takes the GL back.
    if (rendertest::sharedDisplay()) rendertest::sharedDisplay()->makeCurrent();
    return blended;
}

}  // namespace

TEST(Multisample, EdgesBlendWithSamplesAndStayHardWithout) {
    REQUIRE_GL();
    const int hard = blendedPixels(0);
    ASSERT_GE(hard, 0);
    EXPECT_EQ(hard, 0) << "one sample: every pixel is the box's or the sky's";
    Display probe;
    ASSERT_TRUE(probe.create({.headless = true, .width = 8, .height = 8, .samples = 4, .samplesOnSoftware = true}));
    // The count granted may be lower than the 4 asked for, so it decides whether the smoothing can
    // be tested.
    const int offered = probe.samples();
    rendertest::sharedDisplay()->makeCurrent();
    if (offered < 2) GTEST_SKIP() << "this GL offers no multisampling";
    EXPECT_GT(blendedPixels(4), 40) << "four samples: the slanted edges are smoothed in the frame read back";
}
