/*
 * Checks how the game manager finds sprites, hat records, hat templates and skin materials, and
 * what it gives back when there is none. Most tests use small atlases written to a temporary
 * folder and hand-made catalogues with deliberate clashes: a name in two atlases, an id used
 * twice. The last test reads the shipped content instead and checks that its atlases cover the
 * names used there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/GameManager.h"
#include "game/core/ItemDataManager.h"
#include "support/TempDir.h"
#include "support/EngineWorld.h"

namespace {

using engine::ui::SpriteAtlas;
using engine::ui::SpriteAtlasRef;

// A one-page atlas written to disk: each name gets its own 2x2 cell.
SpriteAtlasRef makeAtlas(const testsupport::TempDir& dir, const std::string& base, std::initializer_list<const char*> names) {
    // The page is a single row of cells: two names make it 4 by 2 pixels, or 32 bytes at four a
    // pixel. The sprites are told apart by atlas and name, so one fill will do for all.
    engine::Image page;
    page.width = 2 * int(names.size());
    page.height = 2;
    page.pixels.assign(size_t(page.width) * 2 * 4, 255);
    page.writePng((dir / (base + ".png")).string());
    engine::Json index = {{"page", base + ".png"}, {"width", page.width}, {"height", 2}, {"sprites", engine::Json::object()}};
    int x = 0;
    for (const char* n : names) {
        index["sprites"][n] = {{"x", x}, {"y", 0}, {"w", 2}, {"h", 2}};
        x += 2;
    }
    // The stream is a temporary, so the index is closed and complete before load() opens it on the
    // next line. The page it names was written earlier for the same reason.
    std::ofstream(dir / (base + ".json")) << index.dump();
    return SpriteAtlas::load(dir / (base + ".json"), base + ".json");
}

std::shared_ptr<ItemData> record(int id, const char* name) {
    auto r = std::make_shared<ItemData>();
    r->id = id;
    r->name = name;
    return r;
}

// A game manager filled by hand instead of by its own start-up. The folder is declared before the
// world, so it is destroyed after it.
struct LookupFixture {
    testsupport::TempDir dir;
    testsupport::EngineWorld world{1};
    GameManager* gm = nullptr;

    LookupFixture() {
        gm = world.createObject("GameManager").addComponent<GameManager>();
        gm->setEnabled(false);  // no boot
        // "Cap" is in both atlases, so a lookup shows which one it asked.
        gm->hatsSpriteAtlas = makeAtlas(dir, "hats", {"Cap", "Beanie"});
        gm->SkinsSpriteAtlas = makeAtlas(dir, "skins", {"Cap", "Ironman"});
        gm->iconItemSpriteAtlas = makeAtlas(dir, "icons", {"Gem", "Gold"});
        gm->listSkin = std::make_shared<ListItemData>();
        gm->listHat = std::make_shared<ListItemData>();
        // "Default" has no sprite in the skin atlas, which gives a record that is listed and still
        // finds nothing.
        gm->listSkin->data = {record(-1, "Default"), record(1, "Ironman"), record(2, "Cap")};
        // Two records share id 2, so a lookup by id has to choose between them.
        gm->listHat->data = {record(1, "Cap"), record(2, "Beanie"), record(2, "Beanie copy")};
    }
};

TEST(AssetLookup, SpriteByNameAndKindAsksTheAtlasOfThatKind) {
    LookupFixture f;
    struct Case {
        const char* name;
        TypeItemShop type;
        // Points at the manager's own field, so the fixture must outlive the table and its atlases
        // must not be replaced while the cases run.
        const SpriteAtlasRef* atlas;  // null: none
    };
    const Case cases[] = {
        {"Cap", TypeItemShop::Hat, &f.gm->hatsSpriteAtlas},   {"Cap", TypeItemShop::Skin, &f.gm->SkinsSpriteAtlas},
        {"Beanie", TypeItemShop::Hat, &f.gm->hatsSpriteAtlas}, {"Beanie", TypeItemShop::Skin, nullptr},
        {"cap", TypeItemShop::Hat, nullptr},                   {"Cap", TypeItemShop::Pet, nullptr},
        {"Ironman", TypeItemShop::Pet, nullptr},               {"", TypeItemShop::Skin, nullptr},
    };
    for (const Case& c : cases) {
        const engine::ui::Sprite s = f.gm->GetSprite(c.name, c.type);
        const std::string what = std::string("\"") + c.name + "\" as kind " + std::to_string(int(c.type));
        if (!c.atlas) {
            EXPECT_FALSE(s) << what;
            continue;
        }
        ASSERT_TRUE(s) << what;
        EXPECT_EQ(s.atlas, *c.atlas) << what;
        EXPECT_EQ(s.name, c.name) << what;
    }
}

TEST(AssetLookup, SpriteOfARecordNeedsTheRecordItselfNotAnEqualCopy) {
    LookupFixture f;
    const ItemData& skin = *f.gm->listSkin->data[1];
    EXPECT_EQ(f.gm->GetSprite(skin).atlas, f.gm->SkinsSpriteAtlas);

    // Same id and name, but a different object. A record's kind is told by which list holds that
    // very object, so a copy belongs to neither list and gets no sprite.
    const ItemData copy = skin;
    EXPECT_FALSE(f.gm->GetSprite(copy)) << "a copy of a skin record";

    // A skin named like a hat still reads the skin atlas; a hat record the hat atlas.
    EXPECT_EQ(f.gm->GetSprite(*f.gm->listSkin->data[2]).atlas, f.gm->SkinsSpriteAtlas);
    EXPECT_EQ(f.gm->GetSprite(*f.gm->listHat->data[0]).atlas, f.gm->hatsSpriteAtlas);
    // In a list, but its name is not in the atlas.
    EXPECT_FALSE(f.gm->GetSprite(*f.gm->listSkin->data[0]));
}

TEST(AssetLookup, AtlasMissesAndMissingAtlasesGiveNone) {
    LookupFixture f;
    EXPECT_TRUE(f.gm->GetSpriteIconItem("Gem"));
    EXPECT_FALSE(f.gm->GetSpriteIconItem("Diamond"));
    // A manager without an atlas must answer none, just as for a name the atlas lacks. "Gem" was
    // found a moment ago, so only the missing atlas can explain the change.
    f.gm->iconItemSpriteAtlas.reset();
    EXPECT_FALSE(f.gm->GetSpriteIconItem("Gem"));
    f.gm->hatsSpriteAtlas.reset();
    EXPECT_FALSE(f.gm->GetSprite(*f.gm->listHat->data[0]));
}

TEST(AssetLookup, HatRecordByIdIsTheFirstInListOrder) {
    LookupFixture f;
    // Compared by pointer: the answer must be "Beanie" at index 1, not "Beanie copy" at index 2
    // with the same id.
    EXPECT_EQ(f.gm->GetHatData(2), f.gm->listHat->data[1]);
    EXPECT_EQ(f.gm->GetHatData(99), nullptr);
    // No list at all is also a miss, not an error.
    f.gm->listHat.reset();
    EXPECT_EQ(f.gm->GetHatData(1), nullptr);
}

TEST(AssetLookup, HatTemplateByObjectNameTakesTheFirstOfTwoNamedSeven) {
    testsupport::TempDir content;
    // Content needs its scene index even though no scene is used here.
    std::ofstream(content / "scenes.json") << R"({"scenes": {}})";
    std::filesystem::create_directories(content / "templates");
    std::ofstream(content / "templates/HatA.json") << R"({"name": "7"})";
    std::ofstream(content / "templates/HatB.json") << R"({"name": "7"})";
    std::ofstream(content / "templates/HatC.json") << R"({"name": "8"})";
    std::ofstream(content / "templates/Nested.json") << R"({"template": "HatC"})";
    LookupFixture f;
    f.world.setContent(std::make_shared<engine::Content>(content.path()));

    // HatB is listed before HatA on purpose: both objects are called "7", and list order must
    // decide, not the alphabetical order of the files.
    f.gm->listHatsPrefabs = {{"HatC"}, {"HatB"}, {"HatA"}};
    EXPECT_EQ(f.gm->GetHat(7).name, "HatB");
    EXPECT_EQ(f.gm->GetHat(8).name, "HatC");
    EXPECT_FALSE(f.gm->GetHat(9));
    // The object name, not the template's file name, is what counts.
    f.gm->listHatsPrefabs = {{"Nested"}};
    // Nested.json gives no name of its own; its object is called "8" through the template HatC.
    // The lookup has to follow that, and still returns the template that was listed.
    EXPECT_EQ(f.gm->GetHat(8).name, "Nested");
}

TEST(AssetLookup, TextureByNameAndReturnedHatKeepsItsPlace) {
    LookupFixture f;
    auto a = std::make_shared<engine::Material>();
    a->name = "Ironman";
    auto b = std::make_shared<engine::Material>();
    b->name = "Ironman";
    // The empty first entry must be skipped rather than read. Of the two materials with the same
    // name the first wins, and the comparison minds case.
    f.gm->listTextureSkin = {nullptr, a, b};
    EXPECT_EQ(f.gm->GetTexture("Ironman"), a);
    EXPECT_EQ(f.gm->GetTexture("ironman"), nullptr);

    engine::Object& root = f.world.createObject("Hats");
    root.setPosition({10, 0, 0});
    f.gm->rootHats = &root;
    engine::Object& head = f.world.createObject("Head");
    head.setPosition({1, 2, 3});
    engine::Object& hat = f.world.createObject("7", &head);
    hat.setLocalPosition({0, 0.5f, 0});
    // The hat's world position is the head's plus its local offset, (1, 2.5, 3). Under a root at
    // (10, 0, 0) its local x must become -9 for it to stay there; keeping the old local offset
    // would move it to (10, 0.5, 0).
    f.gm->ReturnHat(hat);
    EXPECT_EQ(hat.parent(), &root);
    EXPECT_NEAR(glm::distance(hat.position(), engine::Vec3(1, 2.5f, 3)), 0, 1e-5);
}

// The shipped atlases hold an icon for every catalogue item and every mission name
// the level scenes use.
TEST(AssetLookup, ShippedAtlasesCoverTheCataloguesAndMissions) {
    const engine::Content content(engine::Content::defaultRoot());
    const auto items = SpriteAtlas::cached(content, "atlases/items.json");
    const auto skins = SpriteAtlas::cached(content, "atlases/skins.json");
    const auto hats = SpriteAtlas::cached(content, "atlases/hats.json");
    for (const auto& [file, atlas] : {std::pair{"catalogue/skins.json", skins}, std::pair{"catalogue/hats.json", hats}}) {
        const auto list = ListItemData::FromJson(content.readText(file));
        for (const auto& item : list->data) EXPECT_TRUE(atlas->has(item->name)) << item->name << " of " << file;
    }
    std::set<std::string> names;
    // A std::function because the lambda calls itself by name, and it captures by reference for
    // the same reason. It searches whole scene files, so a mission is found at any depth.
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& j) {
        if (j.is_object()) {
            // Only an object that has numNeed beside a text nameItem counts as a mission; nameItem
            // alone may not be one.
            if (j.contains("nameItem") && j["nameItem"].is_string() && j.contains("numNeed"))
                names.insert(j["nameItem"].get<std::string>());
            for (const auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    for (const std::string& scene : content.sceneNames()) walk(engine::Content::readJsonFile(content.scenePath(scene)));
    // Without this, a search that found no missions would let the loop below pass without checking
    // anything.
    EXPECT_FALSE(names.empty());
    for (const std::string& n : names) EXPECT_TRUE(items->has(n)) << "mission item " << n;
}

}  // namespace
