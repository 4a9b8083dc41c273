/*
 * Checks the renderer from end to end by drawing small scenes and reading single pixels, draw
 * counts or a saved picture. The drawing tests share one display but build their own Scene, so
 * objects do not carry over from one to the next. Expected pixels are given from the top left of
 * the frame, 90 x 160 unless a test sets another size. The scene file and camera tests need no GL
 * and check loaded values, error messages and projection maths directly.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/UiLayer.h"
#include "support/TempDir.h"
#include "support/EngineWorld.h"

using namespace engine;
using rendertest::near;
using rendertest::Scene;

namespace {
const Vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};
}

TEST(Renderer, EngineAxesMapToTheScreen) {
    REQUIRE_GL();
    struct Case {
        const char* what;
        Vec3 position;
        int x, y;  // pixel that must show it, from the top left of the 90x160 frame
    };
    const Case cases[] = {
        {"+x is on the right", {2, 0, 8}, 75, 80},
        {"-x is on the left", {-2, 0, 8}, 15, 80},
        {"+y is up", {0, 3.5f, 8}, 45, 20},
        {"-y is down", {0, -3.5f, 8}, 45, 140},
    };
    for (const Case& c : cases) {
        // A scene per case leaves one box in view, so the mirrored pixel can be expected to show
        // the background.
        Scene s;
        s.flat(c.position, kRed);
        const Image img = s.draw();
        EXPECT_TRUE(near(img.at(c.x, c.y), kRed)) << c.what;
        // For the first case (75, 80) mirrors to (15, 80). A flipped axis would put the box there
        // instead.
        EXPECT_TRUE(near(img.at(90 - c.x, 160 - c.y), kWhite)) << c.what << ": the mirrored place is empty";
    }
}

TEST(Renderer, ObjectsBehindTheCameraAreNotDrawnAndNearerOnesHideFarther) {
    REQUIRE_GL();
    Scene s;
    // Big enough to cover the middle of the frame if it were projected although it lies behind the
    // camera.
    s.flat({0, 0, -5}, kGreen, PrimitiveShape::Box, 3);
    s.flat({0, 0, 10}, kBlue, PrimitiveShape::Box, 4);
    s.flat({0, 0, 6}, kRed, PrimitiveShape::Box, 1);
    const Image img = s.draw();
    EXPECT_TRUE(near(img.at(45, 80), kRed));
    // The near faces are at z = 5.5 and z = 8. The red box reaches 0.5 / 5.5 = 0.09 of its depth
    // from the view axis and the blue one 2 / 8 = 0.25, which leaves a blue ring; row 55 falls in
    // it.
    EXPECT_TRUE(near(img.at(45, 55), kBlue)) << "the far box shows around the near one";
    EXPECT_TRUE(near(img.at(5, 5), kWhite));
}

TEST(Renderer, MaterialCopiesChangeOnlyTheirRenderer) {
    REQUIRE_GL();
    Scene s;
    auto shared = std::make_shared<Material>(kRed);
    shared->lit = false;
    MeshRenderer* left = s.flat({-2, 0, 8}, kRed);
    MeshRenderer* right = s.flat({2, 0, 8}, kRed);
    // Replaces the separate materials that flat() made, so that both boxes hold the same object.
    left->setSharedMaterial(shared);
    right->setSharedMaterial(shared);

    // Calling material() gives this renderer its own copy before the colour is set. From then on
    // sharedMaterial() returns that copy, which is why the pointers differ below.
    right->material().setColor("_Color", kBlue);
    Image img = s.draw();
    EXPECT_TRUE(near(img.at(15, 80), kRed)) << "the shared material is untouched";
    EXPECT_TRUE(near(img.at(75, 80), kBlue)) << "the copy has the new colour";
    EXPECT_NE(right->sharedMaterial(), shared);

    // Set through the test's own pointer with nothing assigned again: the next frame has to pick
    // up the change.
    shared->setColor(kGreen);
    img = s.draw();
    EXPECT_TRUE(near(img.at(15, 80), kGreen)) << "holders of the shared material follow it";
    EXPECT_TRUE(near(img.at(75, 80), kBlue)) << "the copy does not";
}

TEST(Renderer, LitSurfacesKeepTheirHueAndFacesDiffer) {
    REQUIRE_GL();
    Scene s;
    Object& light = s.world.createObject("Directional Light");
    light.addComponent<Light>();
    light.setEuler({50, -30, 0});
    Object& o = s.world.createObject("Box");
    o.setPosition({0, 0, 6});
    // Turned about two axes so that the camera sees several faces; the two pixels read below fall
    // on different ones.
    o.setEuler({30, 40, 0});
    o.setLocalScale(Vec3(2));
    auto* r = o.addComponent<MeshRenderer>();
    r->setColor({0.2f, 0.5f, 1, 1});
    const Image img = s.draw();
    const Vec4 top = img.at(45, 62), front = img.at(45, 95);
    for (const Vec4& c : {top, front}) {
        // The base colour has blue above green above red. Light may change the strength but must
        // keep that order.
        EXPECT_GT(c.z, c.y);
        EXPECT_GT(c.y, c.x);
    }
    EXPECT_GT(std::abs(top.z - front.z) + std::abs(top.y - front.y), 0.05f) << "flat shading tells faces apart";
}

TEST(Renderer, TransparentSurfacesBlendBackToFront) {
    REQUIRE_GL();
    // Made far-first and near-first: the order of drawing must not depend on it.
    for (bool nearFirst : {false, true}) {
        Scene t;
        // The backdrop is opaque, so it is not part of the count of two transparent meshes checked
        // below.
        t.flat({0, 0, 12}, kBlue, PrimitiveShape::Quad, 20);
        auto add = [&](float z, Vec4 c) { t.flat({0, 0, z}, c, PrimitiveShape::Quad, 4); };
        if (nearFirst) {
            add(5, {1, 0, 0, 0.5f});
            add(8, {0, 1, 0, 0.5f});
        } else {
            add(8, {0, 1, 0, 0.5f});
            add(5, {1, 0, 0, 0.5f});
        }
        const Image img = t.draw();
        // Starting from blue, green at half gives (0, 0.5, 0.5) and red at half then gives (0.5,
        // 0.25, 0.25). Drawn in the other order the result would be (0.25, 0.5, 0.25), well
        // outside the tolerance.
        EXPECT_EQ(t.renderer.lastFrame().transparentMeshes, 2);
        // blue, then green at half, then red at half on top
        EXPECT_TRUE(near(img.at(45, 80), {0.5f, 0.25f, 0.25f, 1}, 0.04f)) << (nearFirst ? "near first" : "far first");
    }
}

TEST(Renderer, DrawsUiQuadsOnTopWithTexturesAndRoundCorners) {
    REQUIRE_GL();
    Scene s;
    // The box's near face is at z = 1 and 4 m wide, so it fills the view and red shows wherever
    // the UI leaves a gap.
    s.flat({0, 0, 3}, kRed, PrimitiveShape::Box, 4);
    // A 2x2 texture: top row red, green; bottom row blue, white.
    const unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto& ui = s.world.system<UiLayer>();
    ASSERT_TRUE(ui.setTexture({.name = "tiles", .width = 2, .height = 2, .channels = 4, .pixels = px}));
    ui.setProvider([](UiDrawList& out) {
        UiQuad panel;
        panel.min = {0, 0};
        panel.max = {90, 160};
        panel.color = {0, 0, 0, 1};
        // The corner's circle has its centre at (30, 30). Pixel (1, 1) is about 40 away from it,
        // more than the radius of 30, so the panel does not cover it.
        panel.cornerRadius = 30;
        out.add(panel);
        UiQuad img;
        // The image is 40 pixels square, so each texel covers 20 and the seams are at x = 45 and y
        // = 80. The samples lie 5 pixels in from the outer corners, away from the seams where
        // filtering could mix colours.
        img.min = {25, 60};
        img.max = {65, 100};
        img.texture = "tiles";
        // Added after the panel and so drawn over it; the order of add() is the order of stacking.
        out.add(img);
    });
    const Image img = s.draw();
    EXPECT_TRUE(near(img.at(45, 140), {0, 0, 0, 1})) << "the panel covers the scene";
    EXPECT_TRUE(near(img.at(1, 1), kRed)) << "outside the rounded corner the scene shows";
    EXPECT_TRUE(near(img.at(30, 65), kRed)) << "top left of the image is top left on screen";
    EXPECT_TRUE(near(img.at(60, 65), kGreen));
    EXPECT_TRUE(near(img.at(30, 95), kBlue));
    EXPECT_TRUE(near(img.at(60, 95), kWhite));
    EXPECT_EQ(s.renderer.lastFrame().uiQuads, 2);
}

TEST(Renderer, TranslucentUiMixesWithWhatIsBehindByItsAlphaAndTheFrameStaysOpaque) {
    REQUIRE_GL();
    Scene s;  // on white
    s.world.system<UiLayer>().setProvider([](UiDrawList& out) {
        UiQuad dark;
        dark.min = {0, 0};
        dark.max = {90, 160};
        dark.color = {0, 0, 0, 0.92f};
        out.add(dark);
        UiQuad blue;
        blue.min = {45, 0};
        blue.max = {90, 160};
        blue.color = {0, 0, 1, 0.5f};
        out.add(blue);
    });
    // White under 92% black leaves 0.08. Half blue over that gives 0.08 / 2 = 0.04 in red and
    // green, and 0.5 + 0.04 = 0.54 in blue. The tolerance is tighter than the default so that a
    // small error in blending shows.
    const Image img = s.draw();
    EXPECT_TRUE(near(img.at(20, 80), {0.08f, 0.08f, 0.08f, 1}, 0.01f)) << "92% of the panel, 8% of the white";
    EXPECT_TRUE(near(img.at(70, 80), {0.04f, 0.04f, 0.54f, 1}, 0.01f)) << "and the next one over both";
    // near() skips alpha, so it is checked here. Blending alpha in the same way as colour would
    // leave 0.92 x 0.92 + 0.08 = 0.93 and a frame that is partly see-through.
    EXPECT_NEAR(img.at(20, 80).w, 1, 0.01f);
    EXPECT_NEAR(img.at(70, 80).w, 1, 0.01f);
}

TEST(Renderer, AlphaTexturesTintWithTheQuadColour) {
    REQUIRE_GL();
    Scene s;
    const unsigned char cover[] = {255, 255, 0, 0};  // left half covered, right half clear
    auto& ui = s.world.system<UiLayer>();
    // With one channel the texture acts as coverage: it scales the quad's alpha, and the colour
    // comes from the quad. Stretched over 90 pixels, each texel is 22.5 wide, so the samples at 5
    // and 85 fall in the first and last.
    ui.setTexture({.name = "glyph", .width = 4, .height = 1, .channels = 1, .pixels = cover});
    ui.setProvider([](UiDrawList& out) {
        UiQuad q;
        q.min = {0, 0};
        q.max = {90, 160};
        q.color = kBlue;
        q.texture = "glyph";
        out.add(q);
    });
    const Image img = s.draw();
    EXPECT_TRUE(near(img.at(5, 80), kBlue));
    EXPECT_TRUE(near(img.at(85, 80), kWhite));
}

TEST(Renderer, AimLineIsDrawnBetweenItsPoints) {
    REQUIRE_GL();
    Scene s;
    auto* line = s.world.createObject("Aim").addComponent<LineRenderer>();
    line->color = kGreen;
    line->width = 0.2f;
    line->setPosition(0, {-3, 0, 6});
    line->setPosition(1, {3, 0, 6});
    Image img = s.draw();
    // The line runs along y = 0, which is the middle row, 80. Row 60 is far enough above it to
    // show that the line is thin.
    EXPECT_TRUE(near(img.at(20, 80), kGreen));
    EXPECT_TRUE(near(img.at(20, 60), kWhite));
    // Both points at the origin collapse the line.
    line->setPosition(0, Vec3(0));
    // The same component is changed between two frames, so this also shows that the points are
    // read again for each frame.
    line->setPosition(1, Vec3(0));
    img = s.draw();
    EXPECT_TRUE(near(img.at(20, 80), kWhite));
}

TEST(Renderer, ShadowsDarkenTheGroundUnderAnObject) {
    REQUIRE_GL();
    Scene s;
    s.cameraObject.setPosition({0, 6, -6});
    s.cameraObject.setEuler({40, 0, 0});
    Object& light = s.world.createObject("Directional Light");
    light.addComponent<Light>()->shadowStrength = 1;
    light.setEuler({90, 0, 0});  // straight down
    Object& ground = s.world.createObject("Ground");
    ground.setLocalScale({20, 1, 20});
    ground.addComponent<MeshRenderer>()->shape = PrimitiveShape::Plane;
    Object& box = s.world.createObject("Box");
    // With the light straight down, the shadow lies directly below the box, centred on (3, 0, 2).
    box.setPosition({3, 2, 2});
    box.addComponent<MeshRenderer>();
    // Where the ground below the box and a bare piece of ground land on screen.
    const Vec3 under = s.camera->worldToScreenPoint({3, 0, 2});
    // The mirror image of the first point across the camera's plane, so distance and viewing angle
    // match and the shadow is what sets them apart.
    const Vec3 bare = s.camera->worldToScreenPoint({-3, 0, 2});
    const Image img = s.draw();
    // Screen y counts upwards and image rows downwards, hence the subtraction.
    const Vec4 a = img.at(int(under.x), 160 - int(under.y)), b = img.at(int(bare.x), 160 - int(bare.y));
    EXPECT_LT(a.x + a.y + a.z, (b.x + b.y + b.z) * 0.85f);
}

TEST(Renderer, ALevelOfManyObjectsTakesFewDrawCalls) {
    REQUIRE_GL();
    Scene s;
    for (int i = 0; i < 300; ++i) {
        Object& o = s.world.createObject("Prop");
        // Fifteen to a row gives x from -7 to 7 and, over 20 rows, z from 5 to 24.
        o.setPosition({float(i % 15) - 7, 0, 5 + float(i / 15)});
        o.setLocalScale(Vec3(0.5f));
        auto* r = o.addComponent<MeshRenderer>();
        r->shape = PrimitiveShape(i % kPrimitiveShapeCount);
        // Seven colours, and every tenth object half transparent, 30 in all. The mix of shapes,
        // colours and blending is what would break up a renderer that needs a call for each
        // difference.
        r->setColor({float(i % 7) / 7, 0.5f, 1, i % 10 == 0 ? 0.5f : 1});
    }
    s.world.createObject("Directional Light").addComponent<Light>();
    s.draw();
    EXPECT_EQ(s.renderer.lastFrame().meshes, 300);
    // 300 meshes in at most 60 calls means at least five to a call on average, which drawing them
    // one by one could not reach.
    EXPECT_LE(s.renderer.drawCalls(), 60);
}

TEST(Renderer, WritesTheFrameAsPng) {
    REQUIRE_GL();
    testsupport::TempDir dir;
    Scene s;
    s.flat({2, 0, 8}, kRed);
    // Renders without draw(), since the screenshot takes the pixels from the display itself.
    s.renderer.renderFrame();
    const std::string file = (dir / "shot.png").string();
    ASSERT_TRUE(rendertest::sharedDisplay()->writeScreenshot(file));
    const Image png = Image::load(file);
    ASSERT_EQ(png.width, 90);
    ASSERT_EQ(png.height, 160);
    EXPECT_TRUE(near(png.at(75, 80), kRed));
    // A folder that does not exist is reported by a false return; it is not created and nothing is
    // thrown.
    EXPECT_FALSE(rendertest::sharedDisplay()->writeScreenshot((dir / "missing" / "shot.png").string()));
}

TEST(Renderer, HeadlessDrawsOnlyFramesAskedFor) {
    REQUIRE_GL();
    Scene s;
    s.flat({0, 0, 6}, kRed);
    EXPECT_FALSE(s.renderer.drawEveryFrame);
    // A frame of the world advances without drawing, because nobody has asked for a picture yet.
    s.world.frame(1.0 / 60);
    EXPECT_EQ(s.renderer.drawCalls(), 0);
    // The request has to come before the world's frame that is to be drawn.
    s.renderer.requestFrame();
    s.world.frame(1.0 / 60);
    EXPECT_GT(s.renderer.drawCalls(), 0);
}

TEST(MeshRendererScene, ShapesAndMaterialsComeFromSceneFiles) {
    testsupport::EngineWorld world;
    auto wood = std::make_shared<Material>(Vec4(0.8f, 0.5f, 0.3f, 1));
    // Defined before the load, because the scene refers to the material by its name.
    world.system<MaterialLibrary>().define("Wood", wood);
    world.loadSceneFromJson("T", Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "shape": "sphere", "color": [1, 0, 0]}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": "Wood"}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "material": "Wood", "color": [0, 0, 1, 0.5]}]},
        {"name": "D", "components": [{"type": "MeshRenderer", "shape": "cone", "material": {"color": [0, 1, 0, 1], "lit": false}}]}
    ]})"));
    auto* a = world.find("A")->getComponent<MeshRenderer>();
    auto* b = world.find("B")->getComponent<MeshRenderer>();
    auto* c = world.find("C")->getComponent<MeshRenderer>();
    auto* d = world.find("D")->getComponent<MeshRenderer>();
    EXPECT_EQ(a->shape, PrimitiveShape::Sphere);
    EXPECT_EQ(a->sharedMaterial()->color(), Vec4(1, 0, 0, 1));
    // The pointers are compared, not the colours: a plain reference by name shares the library's
    // object.
    EXPECT_EQ(b->sharedMaterial(), wood);
    EXPECT_NE(c->sharedMaterial(), wood) << "a colour on a named material makes a copy";
    EXPECT_EQ(c->sharedMaterial()->color(), Vec4(0, 0, 1, 0.5f));
    // Transparency follows from the alpha of 0.5; the scene has no separate switch for it.
    EXPECT_TRUE(c->sharedMaterial()->transparent());
    // The override on C must not have leaked into the library's material that B still holds.
    EXPECT_EQ(wood->color(), Vec4(0.8f, 0.5f, 0.3f, 1));
    EXPECT_FALSE(d->sharedMaterial()->lit);
    // Copies keep shape and look.
    Object& copy = world.instantiate(*world.find("B"));
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->sharedMaterial(), wood);
}

TEST(MeshRendererScene, BadValuesNameTheirPlace) {
    struct Case {
        const char* component;
        const char* mentions;
    };
    // A wrong choice must list the valid ones, while an unknown name or key must be quoted back. A
    // misspelt key such as "colour" is an error and is not silently ignored.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "shape": "cube"})", "box, sphere"},
        {R"({"type": "MeshRenderer", "material": "NoSuch"})", "NoSuch"},
        {R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})", "colour"},
        {R"({"type": "MeshRenderer", "color": [1, 0]})", "color"},
        {R"({"type": "Effect", "kind": "smoke"})", "confetti"},
    };
    for (const Case& c : cases) {
        testsupport::EngineWorld world;
        const std::string scene = std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}";
        try {
            world.loadSceneFromJson("T", Json::parse(scene), "test.json");
            // Getting here means that the bad value was accepted.
            ADD_FAILURE() << c.component << " loaded";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
            EXPECT_NE(what.find("test.json"), std::string::npos) << what;
        }
    }
}

TEST(CameraMath, ScreenPointsAndRaysAgree) {
    testsupport::EngineWorld world;
    Object& o = world.createObject("Cam");
    o.setPosition({1, 2, -3});
    o.setEuler({20, 30, 0});
    auto* cam = o.addComponent<Camera>();
    // A point with known offsets in the camera's own axes, so the expected side of the screen and
    // depth do not depend on how the camera is turned.
    const Vec3 p = o.position() + o.forward() * 10.0f + o.right() * 2.0f + o.up() * 1.0f;
    const Vec3 sp = cam->worldToScreenPoint(p);
    // The middle of the screen is (360, 640) here, as the ray through it further down confirms.
    EXPECT_GT(sp.x, 360) << "right of the view is right on screen";
    EXPECT_GT(sp.y, 640) << "up is up (y up)";
    // Depth is measured along the view direction, so it is 10 and not the straight distance of
    // about 10.25.
    EXPECT_NEAR(sp.z, 10, 1e-3);
    const ScreenRay ray = cam->screenPointToRay({sp.x, sp.y});
    // Taken from the ray's own origin, so the check holds wherever along the line that origin
    // lies. A dot product of 1 between unit vectors means the same direction.
    const Vec3 toP = glm::normalize(p - ray.origin);
    EXPECT_NEAR(glm::dot(toP, ray.direction), 1, 1e-4);
    const ScreenRay centre = cam->screenPointToRay({360, 640});
    EXPECT_NEAR(glm::dot(centre.direction, o.forward()), 1, 1e-5);
    EXPECT_EQ(Camera::main(world), cam);
    // A disabled camera no longer counts as the main one, and with no other in the world the
    // result is null.
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

TEST(Renderer, FramesFollowAResizedWindow) {
    REQUIRE_GL();
    for (auto [w, h] : {std::pair{60, 100}, std::pair{160, 90}, std::pair{90, 160}}) {
        // The constructor resizes the shared display before anything is drawn, which is the resize
        // under test.
        Scene s(w, h);
        s.flat({0, 0, 5}, kRed);
        const Image img = s.draw();
        // Stops the test on a wrong size, since the pixel positions below are worked out from w
        // and h.
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        EXPECT_TRUE(near(img.at(w / 2, h / 2), kRed)) << w << "x" << h;
        EXPECT_TRUE(near(img.at(1, 1), kWhite)) << w << "x" << h;
        // The world's Screen has to follow the display too, so that code asking for the size
        // agrees with the picture.
        EXPECT_EQ(s.world.system<Screen>().size, Vec2(float(w), float(h)));
    }
}
