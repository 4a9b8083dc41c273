/*
 * Loads small JSON scenes into a test world and checks what the physics components and layer masks
 * hold afterwards. Aimer exists to carry one mask, so the loader's mask parsing can be read back
 * or made to fail with a SceneError. The last test calls LayerMask directly, without a scene.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/LayerMask.h"
#include "support/EngineWorld.h"

using namespace physics_test;

namespace {

struct Aimer : Component {
    LayerMask layer;
    template <class F>
    void fields(F& f) {
        f("layer", layer);
    }
};

}  // namespace

// Makes "Aimer" usable as a component "type" in the scenes below.
REGISTER_COMPONENT(Aimer) {}

TEST(PhysicsScenes, CollidersBodiesAndMasksComeFromSceneFiles) {
    // Must come before the load: Hand's mask names "Item", and a name with no layer is an error.
    LayerMask::setLayerName(8, "Item");
    testsupport::EngineWorld w;
    w.loadSceneFromJson("S", Json::parse(R"({"objects": [
        {"name": "Floor", "layer": 3, "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Crate", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 2, "useGravity": true, "isKinematic": false,
                         "drag": 0, "angularDrag": 0.05, "freezeRotation": true},
                        {"type": "SphereCollider", "radius": 0.5, "center": [0, 0, 0]}]},
        {"name": "Zone", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 2,
                                          "isTrigger": true}]},
        {"name": "Hand", "components": [{"type": "Aimer", "layer": ["Item", 3, "Default"]}]},
        {"name": "Hand2", "components": [{"type": "Aimer", "layer": -1}]}]})"));
    // Names and numbers mix in one list: "Item" gives 8, 3 stands for itself and "Default" gives
    // 0.
    EXPECT_EQ(w.find("Hand")->getComponent<Aimer>()->layer, LayerMask::of({0, 3, 8}));
    EXPECT_EQ(w.find("Hand2")->getComponent<Aimer>()->layer, LayerMask::all());
    auto* rb = w.find("Crate")->getComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 2);
    EXPECT_TRUE(rb->freezeRotation);
    auto* zone = w.find("Zone")->getComponent<CapsuleCollider>();
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->direction, 2);
    // 100 steps are 2 s. The crate drops 2.5 to the floor's top at y 0 in about 0.7 s, then rests
    // with its centre one radius up, at 0.5.
    step(w, 100);
    EXPECT_NEAR(w.find("Crate")->position().y, 0.5f, 0.05f);
    // Box, sphere and capsule: the trigger counts too, while the Aimers add no shape.
    EXPECT_EQ(w.system<PhysicsWorld>().debugShapes().size(), 3u);
}

TEST(PhysicsScenes, BadLayerMasksNameWhereAndWhat) {
    struct Case {
        const char* value;
        const char* mentions;
    };
    const Case cases[] = {
        {R"(["Nowhere"])", "$.objects[0].components[0].layer[0]"},
        {R"([32])", "a number from 0 to 31"},
        {R"("Default")", "a number or a list"},
        {R"(4294967296)", "layer mask"},
    };
    for (const Case& c : cases) {
        testsupport::EngineWorld w;
        // The value is spliced in as raw JSON, so each case brings its own quotes or brackets.
        const std::string scene =
            std::string(R"({"objects": [{"components": [{"type": "Aimer", "layer": )") + c.value + "}]}]}";
        try {
            w.loadSceneFromJson("S", Json::parse(scene), "level.json");
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(PhysicsScenes, LayerNamesAndNumbers) {
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::nameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::getMask({"Default", "5", "UI"}), LayerMask::of({0, 5}));
    EXPECT_THROW(LayerMask::getMask({"Nope"}), std::invalid_argument);
    EXPECT_TRUE(LayerMask::of({31}).contains(31));
    EXPECT_FALSE(LayerMask::all().contains(32));
}
