/*
 * Packs small single-colour images into an atlas page on disk, then checks the result from both
 * ends: by looking sprites up in the loaded atlas and comparing them with the page's pixels, and
 * by naming a sprite in scene JSON and reading the quad that is drawn. It also covers the errors
 * for bad sprite references and for duplicate names. The tests that need files each build their
 * own temporary content folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "UiFixture.h"
#include "engine/ui/AtlasPacker.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds an opaque RGBA image of one colour, w by h and not necessarily square, by appending four
// bytes for each pixel.
engine::Image square(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.channels = 4;
    for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, 255});
    return img;
}

// content/ with scenes.json and sprites/icons.{png,json} packed from three icons.
struct AtlasContent {
    testsupport::TempDir dir;
    // The source folder has to exist before the images are written, and the images before the
    // folder is packed. A failed write throws here, so that it is not mistaken for a packing error
    // later on.
    AtlasContent() {
        std::filesystem::create_directories(dir / "content/sprites/src");
        std::ofstream(dir / "content/scenes.json") << R"({"scenes": {}})";
        if (!square(64, 64, 255, 0, 0).writePng((dir / "content/sprites/src/Coin.png").string())) throw std::runtime_error("cannot write a fixture PNG");
        if (!square(32, 48, 0, 255, 0).writePng((dir / "content/sprites/src/Gem.png").string())) throw std::runtime_error("cannot write a fixture PNG");
        if (!square(100, 20, 0, 0, 255).writePng((dir / "content/sprites/src/Bar.png").string())) throw std::runtime_error("cannot write a fixture PNG");
        AtlasPacker::packFolder(dir / "content/sprites/src", dir / "content/sprites/icons");
    }
};

}  // namespace

TEST(SpriteAtlas, PackedPageHoldsEachSpriteByNameAndAMissIsNone) {
    AtlasContent c;
    Content content(c.dir / "content");
    auto atlas = SpriteAtlas::cached(content, "sprites/icons.json");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 3u);
    struct Case {
        const char* name;
        int w, h;
        Vec4 colour;
    };
    // The sizes all differ and two are not square, so a swapped width and height or a mixed-up
    // name shows. Bytes of 255 read back as 1 in the expected colours.
    const Case cases[] = {{"Coin", 64, 64, {1, 0, 0, 1}}, {"Gem", 32, 48, {0, 1, 0, 1}}, {"Bar", 100, 20, {0, 0, 1, 1}}};
    engine::Image page = engine::Image::load((c.dir / "content/sprites/icons.png").string());
    for (const Case& k : cases) {
        Sprite s = atlas->getSprite(k.name);
        ASSERT_TRUE(s) << k.name;
        EXPECT_EQ(s.width, k.w) << k.name;
        EXPECT_EQ(s.height, k.h) << k.name;
        // The rectangle's corners and middle show the sprite's own colour.
        for (Vec2 at : {Vec2{0, 0}, Vec2{float(k.w - 1), float(k.h - 1)}, Vec2{k.w / 2.0f, k.h / 2.0f}})
            EXPECT_EQ(page.at(s.x + int(at.x), s.y + int(at.y)), k.colour) << k.name;
        // The texture coordinates are fractions of the page, so their span is the sprite's width
        // over the page's width.
        EXPECT_NEAR(s.uvMax.x - s.uvMin.x, float(k.w) / atlas->width(), 1e-6);
    }
    EXPECT_FALSE(atlas->getSprite("coin")) << "names are case-sensitive";
    EXPECT_FALSE(atlas->getSprite("Missing"));
    EXPECT_EQ(SpriteAtlas::cached(content, "sprites/icons.json"), atlas) << "loaded once";
}

TEST(SpriteAtlas, SceneFieldsNameAnAtlasAndASprite) {
    AtlasContent c;
    uitest::UiWorld w;
    // The content root must be set before the scene is loaded, because the sprite reference is
    // resolved against it during the load.
    w.world.setContent(std::make_shared<Content>(c.dir / "content"));
    w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [64, 64]},
          {"type": "Image", "sprite": "sprites/icons.json#Gem", "color": [1, 1, 1, 0.5]}]}]}]})");
    auto* img = w.get<ui::Image>("Icon");
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite.name, "Gem");
    // No frame has been stepped, so the list has to be right straight after the load. Only the
    // icon has an image, hence a single quad.
    const auto& quads = w.ui().drawList().quads;
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, "atlas:sprites/icons.json");
    EXPECT_EQ(quads[0].uvMin, img->sprite.uvMin);

    struct Bad {
        const char* sprite;
        const char* says;
    };
    // The file name is 305 characters long, above the 255 that common file systems allow, so the
    // lookup can fail in another way than for a plain missing file. It must still be reported as
    // one. The string has to outlive the table, which keeps only a pointer to it.
    const std::string tooLong = "sprites/" + std::string(300, 'x') + ".json#Gem";
    const Bad bad[] = {{"sprites/icons.json#Nope", "has no \"Nope\""},
                       {"sprites/none.json#Gem", "no such file"},
                       {"sprites/src#Gem", "is a folder"},
                       {tooLong.c_str(), "no such file"},
                       {"Gem", "atlas/path.json#Name"}};
    // Each bad reference gets a new world, so a load that failed halfway cannot affect the next.
    // An exception of another type is not caught here and fails the test.
    for (const Bad& b : bad) {
        uitest::UiWorld v;
        v.world.setContent(std::make_shared<Content>(c.dir / "content"));
        try {
            v.load(std::string(R"({"objects": [{"name": "I", "components": [{"type": "Image", "sprite": ")") + b.sprite +
                   "\"}]}]}");
            ADD_FAILURE() << b.sprite << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
            // The message must also name the field, so that the mistake can be found in the scene.
            EXPECT_NE(std::string(e.what()).find(".sprite"), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteAtlas, PackerRejectsTwoSpritesOfOneName) {
    std::vector<AtlasPacker::Input> in;
    in.push_back({"A", square(4, 4, 1, 1, 1)});
    // Even an identical picture is refused, since sprites are looked up by name alone.
    in.push_back({"A", square(4, 4, 1, 1, 1)});
    EXPECT_THROW(AtlasPacker::pack(std::move(in), "p.png"), std::runtime_error);
}
