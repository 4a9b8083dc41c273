/*
 * Checks how a skin name becomes a visible model, without the shop. Wardrobe supplies a set of
 * hidden models and a game manager whose worn skin can be set by name; PreviewModel or LoadSkin is
 * given those models, and the test reads back which indexes are active. The last test covers how
 * rivals are given looks, which needs no world at all.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/runner/RivalLook.h"
#include "game/shop/LoadSkin.h"
#include "game/shop/PreviewModel.h"
#include "support/EngineWorld.h"

namespace {

// The models belong to a separate body object, so the component under test reaches them only
// through the list it is given.
struct Wardrobe {
    testsupport::EngineWorld world{1};
    GameManager* game = nullptr;
    std::vector<engine::Ref<engine::Object>> models;

    // Names may repeat, and the order given is the order in which models are searched.
    explicit Wardrobe(const std::vector<std::string>& names) {
        engine::Object& keep = world.createObject("Keep");
        game = keep.addComponent<GameManager>();
        game->setEnabled(false);
        engine::Object& body = world.createObject("Body");
        for (const auto& n : names) {
            engine::Object& m = world.createObject(n, &body);
            m.setActive(false);
            models.emplace_back(&m);
        }
    }
    // Makes a fresh record with nothing but a name, so a model can be found by name alone.
    // Replacing the record leaves the models untouched until a component loads the skin.
    void wear(const std::string& name) {
        game->currentSkin = std::make_shared<ItemData>();
        game->currentSkin->name = name;
    }
    // Returns indexes and not names, since two models may share a name and the tests must tell
    // them apart.
    std::vector<size_t> active() const {
        std::vector<size_t> out;
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) out.push_back(i);
        return out;
    }
};

ItemData skin(const std::string& name) {
    ItemData d;
    d.name = name;
    return d;
}

TEST(PreviewModel, ShowsOneModelTheFirstOfItsName) {
    Wardrobe w({"Default", "Robo", "Robo", "Ninja"});
    engine::Object& o = w.world.createObject("Preview");
    auto* preview = o.addComponent<PreviewModel>();
    preview->listSkins = w.models;
    // Shows index 3, then 0, then 1. Each call must hide the model before it, and the second Robo
    // at index 2 must stay hidden.
    for (const char* name : {"Ninja", "Default", "Robo"}) preview->LoadSkin(skin(name));
    EXPECT_EQ(w.active(), std::vector<size_t>{1}) << "one model, the first named Robo";
    preview->LoadSkin(skin("robo"));
    EXPECT_TRUE(w.active().empty()) << "names compare exactly; an unknown one hides the last";
    EXPECT_FALSE(preview->currentSkin);
}

TEST(PreviewModel, ComingIntoViewShowsTheWornSkin) {
    Wardrobe w({"Default", "Robo"});
    w.wear("Robo");
    engine::Object& o = w.world.createObject("Preview");
    // Switched off before the component is added, so that the model list is in place when the
    // object first becomes active.
    o.setActive(false);
    auto* preview = o.addComponent<PreviewModel>();
    preview->listSkins = w.models;
    o.setActive(true);
    EXPECT_EQ(w.active(), std::vector<size_t>{1});
}

TEST(LoadSkin, DressesInTheWornSkinAtSceneStart) {
    Wardrobe w({"Default", "Varnok", "Dado"});
    w.wear("Dado");
    engine::Object& o = w.world.createObject("Guard");
    auto* dresser = o.addComponent<LoadSkin>();
    dresser->listSkins = w.models;
    // The first frame starts the component, which picks up the worn skin without being asked.
    w.world.frame(1.0 / 60);
    EXPECT_EQ(w.active(), std::vector<size_t>{2});
    w.wear("Varnok");
    dresser->LoadCurrentSkin();
    EXPECT_EQ(w.active(), std::vector<size_t>{1});
    // An empty worn skin is allowed; loading it must still hide Varnok.
    w.game->currentSkin.reset();
    dresser->LoadCurrentSkin();
    EXPECT_TRUE(w.active().empty()) << "no worn skin: the last one is hidden all the same";
}

}  // namespace

// The worn skin is taken out of the list and the place wraps around what remains. Wearing Deadpool
// leaves Default, Ironman and Thanos, so place 3 gives 3 % 3 = 0, Default. An empty or unknown
// worn name removes nothing, so place 7 gives 7 % 4 = 3, Thanos.
TEST(RivalLook, RivalsTakeTheSkinsInTurnLeavingOutTheWornOne) {
    const std::vector<std::string> skins = {"Default", "Ironman", "Deadpool", "Thanos"};
    struct Case {
        size_t place;
        const char* worn;
        const char* look;
    };
    const Case cases[] = {{0, "Deadpool", "Default"}, {1, "Deadpool", "Ironman"}, {2, "Deadpool", "Thanos"},
                          {3, "Deadpool", "Default"}, {0, "Default", "Ironman"},  {5, "Default", "Thanos"},
                          {2, "", "Deadpool"},        {7, "Unknown", "Thanos"}};
    for (const Case& c : cases)
        EXPECT_EQ(RivalLook::LookFor(c.place, skins, c.worn), c.look) << "place " << c.place << ", wearing " << c.worn;
    // The only skin is the worn one, so the remaining list is empty and the wrap has nothing to
    // divide by; the answer is an empty name.
    EXPECT_EQ(RivalLook::LookFor(3, {"Deadpool"}, "Deadpool"), "") << "nothing left to wear";
}
