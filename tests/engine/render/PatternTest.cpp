/*
 * Draws a single quad or pillar in an offscreen frame and judges material patterns and shading by
 * the colour of a few pixels. Each drawing test builds a Scene, sets the material or light, draws
 * once and turns world points into pixels through the scene's camera. The cases with a reach or
 * height of 0 act as the control for the shaded ones. The last test draws nothing: it loads
 * materials from scene JSON, saves one and reads it back, and checks what the errors say.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/MaterialLibrary.h"
#include "support/EngineWorld.h"

using namespace engine;
using rendertest::near;
using rendertest::Scene;

namespace {

const Vec4 kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// An unlit 4 x 4 m quad facing the camera 6 m away, in the given material.
MeshRenderer* wall(Scene& s, const std::shared_ptr<Material>& m) {
    // flat() gives the renderer an unlit material of its own, which the next line replaces with m.
    // So m's own lit flag counts, and callers clear it themselves. A scale of 4 puts the quad's
    // edges at x and y = -2 and 2.
    MeshRenderer* r = s.flat({0, 0, 6}, m->color(), PrimitiveShape::Quad, 4);
    r->setSharedMaterial(m);
    return r;
}

// The camera counts y upwards from the bottom and the image counts rows from the top, so the row
// is flipped: in a frame 160 high, y = 100.4 becomes row 159 - 100 = 59. The point must lie inside
// the view.
Vec4 pixelAt(Scene& s, const Image& img, Vec3 world) {
    const Vec3 p = s.camera->worldToScreenPoint(world);
    return img.at(int(p.x), img.height - 1 - int(p.y));
}

// The sum runs from 0 to 3 and leaves alpha out; it serves to compare two pixels of the same
// frame.
float brightness(const Vec4& c) { return c.x + c.y + c.z; }

}  // namespace

TEST(MaterialPattern, TilesAlternateTheTwoColoursCellByCell) {
    REQUIRE_GL();
    Scene s;
    auto m = std::make_shared<Material>(kRed);
    // The scene has no light, so the material must be unlit for the pixels to show the pattern's
    // plain colours.
    m->lit = false;
    m->pattern = Pattern::Tiles;
    m->patternScale = 1;
    m->setColor(Material::kPatternColor, kBlue);
    wall(s, m);
    const Image img = s.draw();
    // Cell centres (in the quad's metres from its centre) of a checker of 1 m tiles.
    const Vec4 a = pixelAt(s, img, {0.5f, 0.5f, 6}), b = pixelAt(s, img, {1.5f, 0.5f, 6});
    // One step of a cell in x changes the colour, and a second step in y changes it back, so this
    // cell must match a.
    const Vec4 c = pixelAt(s, img, {1.5f, 1.5f, 6});
    EXPECT_GT(a.x, 0.8f) << "one colour";
    EXPECT_LT(a.z, 0.2f);
    EXPECT_GT(b.z, 0.8f) << "its neighbour the other";
    EXPECT_LT(b.x, 0.2f);
    EXPECT_TRUE(near(a, c, 0.1f)) << "diagonal cells match";
}

TEST(MaterialPattern, EdgeShadeDarkensAFaceTowardsItsEdgesOnly) {
    REQUIRE_GL();
    for (float reach : {0.0f, 1.0f}) {
        Scene s;
        auto m = std::make_shared<Material>(Vec4(0.9f, 0.9f, 0.9f, 1));
        m->lit = false;
        m->edgeShade = reach;
        wall(s, m);
        const Image img = s.draw();
        // The edge sample is 0.1 m inside the quad's right edge at x = 2; the middle is 2 m from
        // the edges and must keep its full colour at both reaches.
        const Vec4 middle = pixelAt(s, img, {0, 0, 6}), edge = pixelAt(s, img, {1.9f, 0, 6});
        EXPECT_TRUE(near(middle, Vec4(0.9f, 0.9f, 0.9f, 1))) << "reach " << reach;
        // An unshaded pixel sums to 2.7, so the edge has to fall below about 2.16.
        if (reach > 0) EXPECT_LT(brightness(edge), brightness(middle) * 0.8f);
        else EXPECT_TRUE(near(edge, middle)) << "no reach, no shade";
    }
}

TEST(MaterialPattern, GroundShadeDarkensWhatStandsOnTheGroundAtItsFoot) {
    REQUIRE_GL();
    for (float height : {0.0f, 1.0f}) {
        Scene s;
        Object& sun = s.world.createObject("Directional Light");
        auto* light = sun.addComponent<Light>();
        // With cast shadows off, ground shade is the one thing left that can make the foot darker
        // than the top.
        light->shadows = false;
        light->groundShade = height;
        light->groundHeight = -2;
        sun.setEuler({30, 0, 0});
        // A lit pillar from the ground at y = -2 up to y = 2, its face to the camera.
        Object& o = s.world.createObject("Pillar");
        o.setPosition({0, 0, 6});
        o.setLocalScale({2, 4, 1});
        o.addComponent<MeshRenderer>()->setColor({0.8f, 0.8f, 0.8f, 1});
        const Image img = s.draw();
        // The pillar is 1 m deep around z = 6, so its near face is at z = 5.5. Both points share
        // that face and so the same direct light; they differ in height above the ground, 0.1 m
        // against 3.5 m.
        const Vec4 foot = pixelAt(s, img, {0, -1.9f, 5.5f}), top = pixelAt(s, img, {0, 1.5f, 5.5f});
        if (height > 0) EXPECT_LT(brightness(foot), brightness(top) * 0.85f);
        else EXPECT_TRUE(near(foot, top)) << "off by default";
    }
}

TEST(MaterialPattern, SceneFilesNameThePatternAndBadValuesTheirPlace) {
    testsupport::EngineWorld world;
    world.loadSceneFromJson("T", Json::parse(R"({"objects": [{"name": "Floor", "components": [{"type": "MeshRenderer",
        "material": {"color": [0.8, 0.5, 0.3], "pattern": "wood", "patternColor": [0.6, 0.35, 0.2],
                     "patternScale": 0.2, "edgeShade": 0.6}}]}]})"));
    const Material& m = *world.find("Floor")->getComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(m.pattern, Pattern::Wood);
    EXPECT_FLOAT_EQ(m.patternScale, 0.2f);
    EXPECT_FLOAT_EQ(m.edgeShade, 0.6f);
    // The file gives three numbers, and the missing alpha is filled in as 1.
    EXPECT_EQ(m.getColor(Material::kPatternColor), Vec4(0.6f, 0.35f, 0.2f, 1));
    const Json saved = MaterialLibrary::toJson(m);
    EXPECT_EQ(saved.value("pattern", ""), "wood");
    EXPECT_EQ(MaterialLibrary::fromJson(saved)->getColor(Material::kPatternColor), Vec4(0.6f, 0.35f, 0.2f, 1))
        << "what is saved reads back";

    struct Case {
        const char* material;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"pattern": "plaid"})", "wood, carpet"},
        {R"({"pattern": 3})", "pattern"},
        {R"({"patternScale": 0})", "patternScale"},
        {R"({"edgeShade": -1})", "edgeShade"},
        {R"({"patternColor": [1]})", "patternColor"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps a failed load from affecting the next one.
        testsupport::EngineWorld w;
        const std::string scene = std::string(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "material": )") +
                                  c.material + "}]}]}";
        try {
            w.loadSceneFromJson("T", Json::parse(scene), "test.json");
            // Reached when the load did not throw, which is itself the failure here.
            ADD_FAILURE() << c.material << " loaded";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
            // The name passed as the last argument of the load has to turn up in the message, so
            // that an author can find the file.
            EXPECT_NE(what.find("test.json"), std::string::npos) << what;
        }
    }
}
