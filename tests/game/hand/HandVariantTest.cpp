/*
 * Exercises how the name of the worn skin selects a hand model and a throw variant, and how the
 * second controller, PlayerControl_2, throws, misses and takes items. In the first part addModel
 * fills the hand's list of models; StartGame or LoadCurrentSkin then shows the matching one, and
 * the hand takes over that model's rope, catch point and ray. In the second part SecondHand builds
 * the other controller in the same world, a throw is started by pointer calls or by throwAt, and
 * frames are run until it has ended.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/hand/Hand.h"
#include "game/hand/PlayerControl_2.h"
#include "engine/core/Log.h"
#include "tests/game/hand/HandFixture.h"

using engine::Vec3;

namespace {

// A hand model of that name under the hand, with its own rope, ray and catch point.
Hand* addModel(HandFixture& f, const std::string& name, bool withFist) {
    engine::Object& m = f.world.createObject(name, &f.hand->object());
    // Models start hidden, so any that is visible later was switched on by the hand.
    m.setActive(false);
    m.addComponent<engine::Animator>();
    auto* hand = m.addComponent<Hand>();
    hand->pointRay = &f.world.createObject("PointRay", &m);
    engine::Object& assembly = f.world.createObject("RopeRoot", &m);
    hand->spiderRope = &f.world.createObject("Rope", &assembly);
    // No impact handler is set here, so a handler found later shows that the hand has connected
    // itself to this model's catch point.
    hand->spiderRopeCatchPoint = f.world.createObject("mang_nhen", &assembly).addComponent<Anchor>();
    if (withFist) {
        hand->jointHand = &f.world.createObject("Fist", &m);
        // Differs from the fixture's own fist at (0, 0, 0.3), so a test can tell whose rest
        // position the hand took over.
        hand->jointHand->setLocalPosition({0.1f, 0.2f, 0.3f});
    }
    // The order of adding matters: with two models of the same name, the earlier one is worn.
    f.hand->listSkins.push_back(&m);
    return hand;
}

// Names are matched exactly. "ironman" and "Ninja" have models of their own and are shown, but
// neither is a known variant name, so both throw as Normal.
TEST(HandVariant, WornSkinPicksModelAndVariant) {
    struct Case {
        const char* skin;
        TypeHand variant;
        bool fistImpact;
    };
    const Case cases[] = {{"Default", TypeHand::Normal, false}, {"Ironman", TypeHand::IronMan, true},
                          {"Deadpool", TypeHand::Deadpool, true}, {"Thanos", TypeHand::Thanos, false},
                          {"X_man", TypeHand::Xman, false},     {"ironman", TypeHand::Normal, false},
                          {"Ninja", TypeHand::Normal, false}};
    for (const Case& c : cases) {
        HandFixture f;
        for (const char* n : {"Default", "Ironman", "Deadpool", "Thanos", "X_man", "ironman", "Ninja"})
            addModel(f, n, std::string(n) == "Ironman" || std::string(n) == "Deadpool");
        f.gm->currentSkin = std::make_shared<ItemData>();
        f.gm->currentSkin->name = c.skin;
        // Scene start has to run before StartGame.
        f.step();
        f.hand->StartGame();
        ASSERT_TRUE(f.hand->currentSkin) << c.skin;
        EXPECT_EQ(f.hand->currentSkin->name, c.skin);
        int shown = 0;
        for (auto& m : f.hand->listSkins) shown += m->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << c.skin << ": exactly one model";
        auto* model = f.hand->currentSkin->getComponent<Hand>();
        // These compare addresses: the hand must now use the model's own parts, not the ones the
        // fixture gave it.
        EXPECT_EQ(f.hand->spiderRope.get(), model->spiderRope.get()) << c.skin;
        EXPECT_EQ(f.hand->spiderRopeCatchPoint.get(), model->spiderRopeCatchPoint.get()) << c.skin;
        EXPECT_EQ(f.hand->pointRay.get(), model->pointRay.get()) << c.skin;
        EXPECT_EQ(f.hand->handAnimator.get(), f.hand->currentSkin->getComponent<engine::Animator>()) << c.skin;
        EXPECT_EQ(f.hand->typeHand, c.variant) << c.skin;
        if (c.fistImpact) {
            EXPECT_LT(glm::length(f.hand->originHand - Vec3(0.1f, 0.2f, 0.3f)), 1e-5f) << c.skin;
        }
        EXPECT_TRUE(bool(model->spiderRopeCatchPoint->onImpact)) << c.skin;
    }
}

// Both models have the same name, so the check compares the object itself.
TEST(HandVariant, FirstOfTwoSameNamedModelsIsWorn) {
    HandFixture f;
    Hand* first = addModel(f, "Thanos", false);
    addModel(f, "Thanos", false);
    f.gm->currentSkin = std::make_shared<ItemData>();
    f.gm->currentSkin->name = "Thanos";
    f.step();
    f.hand->LoadCurrentSkin();
    EXPECT_EQ(f.hand->currentSkin.get(), &first->object());
}

// The second controller: a camera at the origin looking down +z, the controller with its
// body a little ahead, a rope resting at z-scale 1 with its tip at local z 1.
struct SecondHand : HandFixture {
    PlayerControl_2* pc = nullptr;
    engine::Object* body = nullptr;
    // The inherited rope and anchor belong to the first hand; this controller has its own pair.
    engine::Object* rope2 = nullptr;
    Anchor* anchor2 = nullptr;

    explicit SecondHand(bool countChecks = false) : HandFixture(TypeGame::Thief, countChecks) {
        // Switches the first hand off before any frame runs, leaving one controller active in the
        // world.
        hand->object().setActive(false);
        engine::Object& cam = world.createObject("MainCamera");
        cam.setPosition({0, 1.5f, -1});
        auto* camera = cam.addComponent<engine::Camera>();
        engine::Object& root = world.createObject("Controller");
        root.setPosition({0, 1.5f, 0});
        pc = root.addComponent<PlayerControl_2>();
        body = &world.createObject("Body", &root);
        rope2 = &world.createObject("Rope", &root);
        engine::Object& tip = world.createObject("Tip", rope2);
        tip.setLocalPosition({0, 0, 1});
        engine::Object& cp = world.createObject("mang_nhen", &root);
        anchor2 = cp.addComponent<Anchor>();
        anchor2->pointAnchor = &tip;
        anchor2->layerMask = engine::LayerMask::of({kItemLayer, kSceneryLayer});
        pc->mCamera = camera;
        pc->player = body;
        pc->spiderRope = rope2;
        pc->spiderRopeCatchPoint = anchor2;
        pc->layer = engine::LayerMask::of({kItemLayer, kSceneryLayer});
        pc->maxRaycast = 40;
    }

    // Sets what a press and an aiming frame would leave behind, then releases at once. As no frame
    // runs in between, the throw uses exactly p, a point in world space.
    void throwAt(const Vec3& p) {
        pc->hitPoint = p;
        pc->isPressed = true;
        pc->OnPointerUp();
    }
};

// With the tip at local z 1, the rope's z-scale equals its reach. An aim 6 away gives a peak of
// 1.2 * 6 = 7.2, after which the rope returns to 1.
TEST(SecondHandControl, MissChecksTwiceAndRestsAtFullRope) {
    SecondHand f(true);
    f.ready();
    f.throwAt({0, 1.5f, 6});
    float longest = 0;
    for (int i = 0; i < 60; ++i) {
        f.step();
        // The peak is collected frame by frame, because the rope may already be shrinking when the
        // loop ends.
        longest = std::max(longest, f.rope2->localScale().z);
    }
    EXPECT_NEAR(longest, 1.2f * 6, 1e-3);
    f.run(0.6);
    EXPECT_EQ(f.counting->wins, 2) << "two outcome checks";
    EXPECT_NEAR(f.rope2->localScale().z, 1, 1e-4);
    EXPECT_LT(glm::length(f.body->localPosition() - f.pc->originPoint), 1e-4f) << "body at rest";
    EXPECT_FALSE(f.pc->isThrowing);
}

// The crate is 1 deep around z 5, so its near face is at 4.5, where the throw is aimed. Unlike a
// miss, a hit leaves the rope at scale 0 and makes one outcome check instead of two.
TEST(SecondHandControl, SceneryChecksOnceAndRestsAtNoRope) {
    SecondHand f(true);
    f.addScenery({0, 1.5f, 5});
    f.ready();
    f.throwAt({0, 1.5f, 4.5f});
    f.run(1.5);
    EXPECT_EQ(f.counting->wins, 1) << "one outcome check";
    EXPECT_NEAR(f.rope2->localScale().z, 0, 1e-4);
    EXPECT_FALSE(f.pc->isThrowing);
}

TEST(SecondHandControl, TakesOnEveryThrowAndAimsThroughTheFinger) {
    SecondHand f;
    Item* a = f.addTakeItem("Gem", {0, 1.5f, 5});
    Item* b = f.addTakeItem("Gem", {0, 1.5f, 8});
    // Two gems are needed, so the first take leaves the game running and the second one wins it.
    f.addTarget("Gem", 2, {a, b});
    f.ready();
    // Screen centre through the camera at (0, 1.5, -1) finds the first gem.
    f.input().press({360, 640});
    f.step();
    f.pc->OnPointerDown();
    f.step();
    // The gem's box is 0.6 deep around z 5, so the ray meets it at 5 - 0.3 = 4.7. The second gem's
    // face is at 7.7 in the same way.
    EXPECT_NEAR(f.pc->hitPoint.z, 4.7f, 1e-3);
    f.input().release();
    f.step();
    f.pc->OnPointerUp();
    f.run(1.5);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_FALSE(f.pc->isThrowing);
    // The catch point is armed again for the next throw.
    f.throwAt({0, 1.5f, 7.7f});
    f.run(1.5);
    EXPECT_FALSE(b->object().activeSelf());
    EXPECT_EQ(f.gm->gameState, GameState::GameOver) << "both taken wins";
}

// With nothing hit, hitPoint keeps its initial zero, and the release still throws, towards the
// world's origin.
TEST(SecondHandControl, ReleaseBeforeAnyHitThrowsAtTheOrigin) {
    SecondHand f;
    f.ready();
    f.input().press({5, 1275});  // the sky: nothing hit
    f.step();
    f.pc->OnPointerDown();
    f.step();
    f.pc->OnPointerUp();
    EXPECT_TRUE(f.pc->isThrowing);
    f.run(0.3);
    EXPECT_EQ(f.pc->hitPoint, Vec3(0));
    // The controller stands at (0, 1.5, 0), so the origin lies straight below it; a positive dot
    // product means that it has turned downwards.
    EXPECT_GT(glm::dot(f.pc->object().forward(), Vec3(0, -1.5f, 0)), 0) << "faces the world origin";
}

}  // namespace
