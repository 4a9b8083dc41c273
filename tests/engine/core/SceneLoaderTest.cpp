/*
 * Scene JSON goes into a fresh world here, and the tests compare the objects that come out, or the
 * error thrown, with what the text asked for. One probe component carries a field for each kind of
 * value read, and its awake hook records what was already set by then. Tests that need templates
 * first write a small content folder to disk and hand it to the world before loading. Faulty
 * scenes must throw an error that gives the file and the JSON path, and must leave the scene
 * loaded before them in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/EngineWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The defaults are part of the tests: an instance whose JSON gives no speed is expected to read 1.
// A field added here can be set from a scene only once it is also named in fields().
struct Holder : Component {
    float speed = 1;
    int count = 0;
    std::string label;
    Vec3 offset{0};
    Ref<Object> target;
    Ref<Holder> peer;
    std::vector<Ref<Object>> list;
    bool awoken = false;
    // Noted inside awake because reading peer after the load could not tell a reference set before
    // the hook from one set after it.
    bool peerSeenAtAwake = false;
    template <class F>
    void fields(F& f) {
        // These strings are the keys a scene may use, so the misspelt "sped" in the bad files
        // matches none and is refused. The two awake flags are left out, so they change only
        // through the hook.
        f("speed", speed);
        f("count", count);
        f("label", label);
        f("offset", offset);
        f("target", target);
        f("peer", peer);
        f("list", list);
    }
    void awake() override {
        awoken = true;
        peerSeenAtAwake = bool(peer);
    }
};

// A content folder in a temp dir with a template, for template instances.
struct ContentFixture {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Within one process the path is always the same, so only one fixture may live at a time: the
    // destructor of one would delete the files of another.
    fs::path root = fs::temp_directory_path() / ("gd-content-" + std::to_string(::getpid()));
    ContentFixture() {
        fs::create_directories(root / "templates");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before a test builds a Content on the folder.
        std::ofstream(root / "scenes.json") << R"({"scenes": {}})";
        std::ofstream(root / "templates" / "Guard.json") << R"({
            "name": "Guard", "id": "self",
            "components": [{"type": "Holder", "label": "guard", "target": "@head"}],
            "children": [{"id": "head", "name": "Head", "position": [0, 2, 0]}]})";
    }
    ~ContentFixture() { fs::remove_all(root); }
};

}  // namespace

REGISTER_COMPONENT(Holder) {}

TEST(SceneFiles, FieldsAndReferencesAreReadBeforeCreationHooksRun) {
    testsupport::EngineWorld w;
    // Object "a" refers to "b", which comes later in the text, so references can be resolved only
    // once all objects exist. "@b/Child" starts at an id and goes on by child name, while peer
    // names an object and receives the Holder on it.
    w.loadSceneFromJson("S", Json::parse(R"({"objects": [
        {"id": "a", "name": "A", "position": [1, 2, 3],
         "components": [{"type": "Holder", "speed": 2.5, "count": 3, "label": "x", "offset": [0, 1, 0],
                         "target": "@b/Child", "peer": "@b", "list": ["@a", "@b"]}]},
        {"id": "b", "name": "B", "active": false,
         "components": [{"type": "Holder", "id": "bh"}],
         "children": [{"name": "Child"}]}]})"));
    Object* a = w.find("A");
    ASSERT_NE(a, nullptr);
    auto* h = a->getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->label, "x");
    EXPECT_EQ(a->position(), Vec3(1, 2, 3));
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "Child");
    EXPECT_TRUE(h->peerSeenAtAwake) << "references are set before awake";
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[1]->name, "B");
    // Child is not switched off itself; it counts as inactive because its parent B is.
    EXPECT_FALSE(h->target->activeInHierarchy());
    EXPECT_FALSE(h->peer->awoken) << "an inactive object's component is not woken";
}

TEST(SceneFiles, BadFilesNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each row breaks one rule, and its second string is the part of the message that must appear,
    // either the JSON path or what was expected. For example, 1e39 is a valid JSON number but lies
    // above the largest float, about 3.4e38, and "@x" finds an object that carries no Holder.
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "$.objects[0].components[0].type"},
        {R"({"objects": [{"components": [{"type": "Holder", "sped": 1}]}]})", "$.objects[0].components[0].sped"},
        {R"({"objects": [{"components": [{"type": "Holder", "speed": "fast"}]}]})", "expected a number"},
        {R"({"objects": [{"components": [{"type": "Holder", "count": 1.5}]}]})", "expected an integer"},
        {R"({"objects": [{"components": [{"type": "Holder", "target": "@ghost"}]}]})", "$.objects[0].components[0].target"},
        {R"({"objects": [{"children": [{"position": [1, 2]}]}]})", "$.objects[0].children[0].position"},
        {R"({"objects": [{"colour": 1}]})", "$.objects[0].colour"},
        {R"({"things": []})", "$.things"},
        {R"({"objects": [{"components": [{"type": "Holder", "peer": "@x"}]}, {"id": "x"}]})", "component of type Holder ("},
        {R"({"objects": [{"name": 7}]})", "$.objects[0].name: expected a string"},
        {R"({"objects": [{"children": [{"name": ["Hand"]}]}]})", "$.objects[0].children[0].name"},
        {R"({"objects": [{"components": [{"type": "Holder", "speed": 1e39}]}]})", "speed: expected a number that fits"},
        {R"({"objects": [{"position": [0, -1e39, 0]}]})", "$.objects[0].position: expected an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        testsupport::EngineWorld w;
        // A known scene is loaded first so that the checks after the catch can show that it
        // outlived the failed load.
        w.loadSceneFromJson("Before", Json::parse(R"({"objects": [{"name": "Old"}]})"));
        try {
            w.loadSceneFromJson("S", Json::parse(c.json), "level.json");
            // This records the failure without leaving the test, so the remaining checks and rows
            // still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("level.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
        EXPECT_EQ(w.activeSceneName(), "Before") << "a bad scene leaves the current one: " << c.json;
        EXPECT_NE(w.find("Old"), nullptr);
    }
}

TEST(SceneFiles, SceneNamesAreLookedUpNeverUsedAsPaths) {
    ContentFixture f;
    testsupport::EngineWorld w;
    w.setContent(std::make_shared<Content>(f.root));
    // The fixture does have a templates/Guard.json, so a name joined onto a folder could reach a
    // real file. The scene list is empty, so a lookup by name has to refuse it.
    EXPECT_THROW(w.loadSceneNow("../templates/Guard"), ContentError);
    // No frame is run, so the unknown name has to be refused by the call itself, not when the
    // scene change would take place.
    EXPECT_THROW(w.loadScene("Missing"), ContentError);
}

TEST(SceneFiles, TemplateInstancesKeepTheirOwnIdsAndTakeOverrides) {
    ContentFixture f;
    testsupport::EngineWorld w;
    w.setContent(std::make_shared<Content>(f.root));
    // Both guards come from the same template, and the override reaches only the first: Guard1
    // gets speed 9 and Guard2 keeps the default 1. Watcher enters an instance from outside, by the
    // id given to it in this scene.
    w.loadSceneFromJson("S", Json::parse(R"({"objects": [
        {"template": "Guard", "id": "g1", "name": "Guard1", "position": [3, 0, 0],
         "set": {"": {"Holder": {"speed": 9}}}},
        {"template": "Guard", "name": "Guard2"},
        {"name": "Watcher", "components": [{"type": "Holder", "target": "@g1/Head"}]}]})"));
    Object* g1 = w.find("Guard1");
    Object* g2 = w.find("Guard2");
    ASSERT_TRUE(g1 && g2);
    EXPECT_EQ(g1->getComponent<Holder>()->speed, 9);
    EXPECT_EQ(g2->getComponent<Holder>()->speed, 1);
    EXPECT_EQ(g1->getComponent<Holder>()->target.get(), g1->find("Head")) << "each instance's @head is its own";
    EXPECT_EQ(g2->getComponent<Holder>()->target.get(), g2->find("Head"));
    EXPECT_EQ(w.find("Watcher")->getComponent<Holder>()->target.get(), g1->find("Head"));
    // The template puts the head at x 0 relative to its guard, and the guard stands at x 3, so the
    // head's world x is 3.
    EXPECT_NEAR(g1->find("Head")->position().x, 3, 1e-5);

    Object& made = w.instantiate("Guard");
    EXPECT_EQ(made.getComponent<Holder>()->target.get(), made.find("Head"));
    // No frame has run since instantiate, so the new components are woken within that call.
    EXPECT_TRUE(made.getComponent<Holder>()->awoken);
}

TEST(Copies, ReferencesInsideTheTreePointToTheCopies) {
    testsupport::EngineWorld w;
    w.loadSceneFromJson("S", Json::parse(R"({"objects": [
        {"id": "o", "name": "Orig", "components": [{"type": "Holder", "target": "@o/Tip", "peer": "@other", "speed": 4}],
         "children": [{"name": "Tip"}]},
        {"id": "other", "name": "Other", "components": [{"type": "Holder"}]}]})"));
    Object* orig = w.find("Orig");
    // Tip lies inside the copied tree, so the copy must point to its own Tip. Other lies outside
    // it, so original and copy share the same one.
    Object& copy = w.instantiate(*orig, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    auto* h = copy.getComponent<Holder>();
    EXPECT_EQ(h->speed, 4);
    EXPECT_EQ(h->target.get(), copy.find("Tip"));
    EXPECT_EQ(&h->peer->object(), w.find("Other")) << "references outside the tree stay";
    EXPECT_EQ(copy.position(), Vec3(5, 0, 0));
    EXPECT_TRUE(h->awoken);
}

TEST(SceneFiles, AnAssetPathThatIsAFolderOrTooLongIsRefusedWithItsPath) {
    testsupport::EngineWorld w;
    w.setContent(std::make_shared<Content>(Content::defaultRoot()));
    // A folder, a file name over the usual 255 character limit and a path over the usual 4096:
    // file system calls may report an error for these instead of "not found". Such an error has to
    // arrive as a SceneError with the JSON path.
    const std::string paths[] = {"atlases#Rays", "atlases/" + std::string(300, 'x') + ".json#Rays",
                                 std::string(5000, 'a') + "/s.json#Rays"};
    for (const std::string& sprite : paths) {
        const Json scene = {{"objects", {{{"name", "Icon"}, {"components", {{{"type", "Image"}, {"sprite", sprite}}}}}}}};
        try {
            w.loadSceneFromJson("S", scene, "level.json");
            ADD_FAILURE() << "accepted: " << sprite.substr(0, 40);
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("$.objects[0].components[0].sprite"), std::string::npos) << e.what();
        }
    }
}

namespace {

// A scene whose first object holds `levels` objects each within the last, the deepest
// one a Guard instance when asked (its head one level further down).
std::string nestedScene(int levels, bool guardAtTheBottom) {
    std::string open, close;
    // Counting starts at 1 because the innermost object is a level too: 3 levels are two "N"
    // objects around the bottom one.
    for (int i = 1; i < levels; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + (guardAtTheBottom ? R"({"template": "Guard"})" : R"({"name": "Bottom"})") +
           close + "]}";
}

// The first level is the object in the list itself, so 1 gives "$.objects[0]" and 3 gives
// "$.objects[0].children[0].children[0]".
std::string childrenPath(int levels) {
    std::string p = "$.objects[0]";
    for (int i = 1; i < levels; ++i) p += ".children[0]";
    return p;
}

}  // namespace

TEST(SceneFiles, ObjectsNestedPastTheLimitAreRefusedWithThePathNotACrash) {
    const int limit = SceneLoader::kMaxNesting;
    struct Case {
        int levels;
        bool guard;
        bool accepted;
        std::string path;  // where the refusal points
    };
    // At 20000 levels the refusal must still point just past the limit, which means the descent
    // stops there and does not go to the bottom first. In the last row the path starts anew at the
    // template's own root.
    const Case cases[] = {
        {limit, false, true, ""},
        {limit + 1, false, false, childrenPath(limit + 1)},
        {20000, false, false, childrenPath(limit + 1)},
        {limit - 1, true, true, ""},  // the guard's head is at the limit
        {limit, true, false, "$.children[0]"},  // its head one past it, inside the template
    };
    for (const Case& c : cases) {
        ContentFixture f;
        testsupport::EngineWorld w;
        w.setContent(std::make_shared<Content>(f.root));
        const std::string what = std::to_string(c.levels) + (c.guard ? " with a guard" : "");
        try {
            w.loadSceneFromJson("S", Json::parse(nestedScene(c.levels, c.guard)), "deep.json");
            EXPECT_TRUE(c.accepted) << what << ": accepted";
        } catch (const SceneError& e) {
            EXPECT_FALSE(c.accepted) << what << ": " << e.what();
            EXPECT_EQ(e.jsonPath(), c.path) << what;
            // A refusal inside a template names the template's file, since its path is relative to
            // that file and not to the scene.
            EXPECT_EQ(e.file(), c.guard ? (f.root / "templates" / "Guard.json").string() : "deep.json") << what;
            // The 64 is spelled out here while the rows use kMaxNesting, so a change of the limit
            // needs this text changed as well.
            EXPECT_NE(std::string(e.what()).find("nested at most 64 deep"), std::string::npos) << e.what();
        }
    }
    // Made at run time under a parent, a template counts its parent's depth too.
    ContentFixture f;
    testsupport::EngineWorld w;
    w.setContent(std::make_shared<Content>(f.root));
    w.loadSceneFromJson("S", Json::parse(nestedScene(limit - 1, false)));
    Object* bottom = w.find("Bottom");
    ASSERT_NE(bottom, nullptr);
    // Bottom stands at limit - 1, so the guard would be at the limit and its head one past it.
    EXPECT_THROW(SceneLoader::instantiateTemplate(w, "Guard", bottom), SceneError);
}
