/*
 * Checks what happens to a mission item when it is taken, dragged, faded or dropped, and to guards
 * when they are hit or slapped. Collision handlers are called directly with a prepared collision,
 * so these tests need no moving bodies. Guards and the slapping hand are instantiated by name and
 * arrive with their components. Effects on objects and counts show at once, while animator states,
 * fades and the slap need time, so those tests run the world before they look.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "game/heist/AnimState.h"
#include "game/heist/CharacterControl.h"
#include "game/heist/HandSlap.h"
#include "tests/game/heist/HeistFixture.h"

namespace {

// An item with an in-place model and a drag model, as level scenes build them.
struct ItemParts {
    Item* item;
    engine::Object* render;
    engine::Object* drag;
};
// The item is placed before its two models are created as its children. Both models are visible or
// hidden on their own: the in-place one starts shown, the drag one hidden, which is the state
// before the item is taken.
ItemParts makeItem(HeistFixture& f, const std::string& name, engine::Vec3 at) {
    Item* item = f.addItem(name);
    item->object().setPosition(at);
    engine::Object& render = f.world.createObject("Render", &item->object());
    engine::Object& drag = f.world.createObject("Drag", &item->object());
    drag.addComponent<engine::MeshRenderer>();
    drag.setActive(false);
    item->itemRender = &render;
    item->itemDrag = &drag;
    return {item, &render, &drag};
}

// Only the hit object is filled in, so what a handler decides here rests on that object alone.
engine::Collision hitBy(engine::Object& o) {
    engine::Collision c;
    c.object = &o;
    return c;
}

TEST(MissionItems, TakenWithoutFollowTheDragModelStaysWhereTheItemStood) {
    HeistFixture f;
    ItemParts p = makeItem(f, "Gem", {1, 1, 6});
    engine::Object& anchor = f.world.createObject("mang_nhen");
    anchor.setPosition({0, 1.5f, 2});
    auto* catchPoint = anchor.addComponent<engine::Animator>();  // any component of the catch point

    p.item->Taked(catchPoint, false);
    EXPECT_EQ(p.drag->parent(), &p.item->object());
    EXPECT_TRUE(p.drag->activeSelf());
    EXPECT_FALSE(p.render->activeSelf());
    // Moves the catch point after the take. A model that followed it would leave (1, 1, 6).
    anchor.setPosition({0, 1.5f, 0});
    EXPECT_NEAR(glm::distance(p.drag->position(), engine::Vec3(1, 1, 6)), 0, 1e-5);
}

TEST(MissionItems, TakenWithFollowTheDragModelRidesTheCatchPoint) {
    HeistFixture f;
    ItemParts p = makeItem(f, "Gem", {1, 1, 6});
    engine::Object& anchor = f.world.createObject("mang_nhen");
    anchor.setPosition({1, 1, 5.5f});
    auto* catchPoint = anchor.addComponent<engine::Animator>();

    p.item->Taked(catchPoint, true);
    EXPECT_EQ(p.drag->parent(), &anchor);
    EXPECT_NEAR(glm::distance(p.drag->position(), engine::Vec3(1, 1, 6)), 0, 1e-5) << "keeps its world place";
    anchor.setPosition({0, 1.5f, 0});
    // The model was 0.5 ahead of the catch point in z, 6 against 5.5. That offset is kept, so with
    // the catch point at (0, 1.5, 0) it stands at (0, 1.5, 0.5).
    EXPECT_NEAR(glm::distance(p.drag->position(), engine::Vec3(0, 1.5f, 0.5f)), 0, 1e-5) << "then moves with it";

    p.item->DragDone();
    EXPECT_FALSE(p.drag->activeSelf());
    EXPECT_FALSE(p.render->activeSelf());
}

TEST(MissionItems, AnItemWithOnlyADragModelOnlyShowsIt) {
    HeistFixture f;
    Item* item = f.addItem("Gold");
    engine::Object& drag = f.world.createObject("Drag", &item->object());
    drag.setActive(false);
    item->itemDrag = &drag;
    item->isLastItem = true;  // without a character animator nothing is told
    // Neither an in-place model nor a catch point is given, so both Taked and DragDone have to
    // work without them.
    item->Taked(nullptr, true);
    EXPECT_TRUE(drag.activeSelf());
    EXPECT_EQ(drag.parent(), &item->object()) << "no catch point to follow";
    item->DragDone();
    EXPECT_FALSE(drag.activeSelf());
}

TEST(MissionItems, TakingRevealsCensorAndNextItemAndEmptiesTheGuardsHands) {
    HeistFixture f;
    ItemParts p = makeItem(f, "Phone", {0, 1, 6});
    engine::Object& guard = f.world.instantiate("Guard");
    engine::Object& censor = f.world.createObject("Censor");
    engine::Object& next = f.world.createObject("NextItem");
    censor.setActive(false);
    next.setActive(false);
    p.item->censorObj = &censor;
    p.item->nextItem = &next;
    p.item->isLastItem = true;
    p.item->charAnimator = guard.getComponent<engine::Animator>();
    f.step();

    p.item->Taked(nullptr, false);
    EXPECT_TRUE(censor.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    // The animator needs updates to change state, so its state name is read only after a short
    // run.
    f.run(0.3);
    EXPECT_EQ(p.item->charAnimator->currentStateName(), "Empty");
}

TEST(MissionItems, ShownAgainTheInPlaceModelReturns) {
    HeistFixture f;
    ItemParts p = makeItem(f, "Gem", {0, 1, 6});
    p.render->setActive(false);
    p.item->object().setActive(false);
    // Activating the item again is what brings the model back; its own flag was cleared above and
    // nothing else sets it.
    p.item->object().setActive(true);
    EXPECT_TRUE(p.render->activeSelf());
}

TEST(MissionItems, FadeOutTakesTheDragModelFromOpaqueToClearInHalfASecond) {
    HeistFixture f;
    // The template's alpha of 0.5 differs from both ends of the fade, so it shows that the fade
    // starts at 1 and that the template is never written to.
    f.gm->matTranparent = std::make_shared<engine::Material>(engine::Vec4(0.2f, 0.6f, 1, 0.5f));
    ItemParts p = makeItem(f, "Gem", {0, 1, 6});
    p.drag->setActive(true);
    auto* renderer = p.drag->getComponent<engine::MeshRenderer>();
    p.item->FadeOutObject();
    f.step();
    auto m = renderer->sharedMaterial();
    ASSERT_NE(m, f.gm->matTranparent) << "a copy, not the template";
    EXPECT_NEAR(m->color().x, 0.2f, 1e-6);
    EXPECT_GT(m->color().w, 0.9f);
    // OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the way at half time, which leaves an alpha near
    // 0.25. A linear fade would still be near 0.5.
    f.run(0.25);
    EXPECT_GT(m->color().w, 0.05f);
    EXPECT_LT(m->color().w, 0.5f) << "OutQuad is past half way at half time";
    f.run(0.3);
    EXPECT_NEAR(m->color().w, 0, 1e-6);
    EXPECT_NEAR(f.gm->matTranparent->color().w, 0.5f, 1e-6) << "the template stays as it was";
}

TEST(MissionItems, DropSoundPlaysOnlyOnACharacter) {
    HeistFixture f;
    ItemParts p = makeItem(f, "Gem", {0, 1, 6});
    auto* sound = p.item->object().addComponent<engine::AudioSource>();
    // The samples are silent, since the test only asks whether the source is playing.
    sound->setClip(std::make_shared<engine::AudioClip>("drop", 1000, std::vector<float>(500, 0.f)));
    p.item->soundrop = sound;
    engine::Object& floor = f.world.createObject("Floor");
    engine::Collision c = hitBy(floor);
    p.item->onCollisionEnter(c);
    EXPECT_FALSE(sound->isPlaying());
    engine::Object& guard = f.world.instantiate("Guard");
    c = hitBy(guard);
    p.item->onCollisionEnter(c);
    EXPECT_TRUE(sound->isPlaying());
}

// ---- characters ----

struct GuardFixture : HeistFixture {
    engine::Object* guard = nullptr;
    CharacterControl* character = nullptr;

    // Slot and target are added before the step, because the level picks its mission and fills its
    // slots when it starts. A test must not read needed() before that step, as it follows
    // `currentCondition`.
    explicit GuardFixture(int numNeed = 3) {
        guard = &world.instantiate("Guard");
        guard->setPosition({0, 0, 8});
        character = guard->getComponent<CharacterControl>();
        addSlot();
        // Other guards on the entry keep it open after this one has reported.
        addTarget("Guard", numNeed, {character, addItem("Guard"), addItem("Guard")});
        step();
    }
    engine::Object* stars() const { return character->stunEffect.get(); }
    int needed() const {
        const auto& t = level->currentCondition->listTargetItem;
        // A finished entry is removed from the list, so an empty list reads as nothing needed.
        return t.empty() ? 0 : t[0].numNeed;
    }
};

TEST(Characters, WallsAndTheCatchPointNeverStun) {
    struct Case {
        const char* name;
        const char* tag;
        bool stuns;
    };
    // Name and tag are compared exactly: a capital M or a lower-case tag makes an otherwise
    // harmless object stun him. The wall is known by its tag, the catch point by its name.
    const Case cases[] = {{"mang_nhen", "Untagged", false}, {"Brick", "Wall", false},
                          {"Mang_nhen", "Untagged", true},  {"Stone", "wall", true},
                          {"Gem", "Untagged", true}};
    for (const Case& c : cases) {
        GuardFixture f;
        engine::Object& other = f.world.createObject(c.name);
        other.tag = c.tag;
        engine::Collision hit = hitBy(other);
        f.character->onCollisionEnter(hit);
        const std::string what = std::string(c.name) + " tagged " + c.tag;
        EXPECT_EQ(f.stars()->activeSelf(), c.stuns) << what;
        EXPECT_EQ(f.needed(), c.stuns ? 2 : 3) << what;
        EXPECT_EQ(f.character->animState->currentState, c.stuns ? AnimState::State::Stun : AnimState::State::Idle) << what;
        // The state kept by the component changes at once, but the animator follows only after
        // some updates.
        f.run(0.3);
        EXPECT_EQ(f.guard->getComponent<engine::Animator>()->currentStateName(), c.stuns ? "Stun" : "Idle") << what;
    }
}

TEST(Characters, AGuardCountsOnceHoweverOftenItIsHit) {
    struct Case {
        const char* what;
        std::vector<const char*> hitters;
        int needed;
    };
    // Only the first stunning hit counts, so 3 goes to 2 in each case. In the last case the wall
    // has no effect and must not use up that one count.
    const Case cases[] = {{"one hit", {"Gem"}, 2},
                          {"the same gem twice", {"Gem", "Gem"}, 2},
                          {"the gem, the floor and a crate", {"Gem", "Floor", "Crate"}, 2},
                          {"a wall first, then the gem twice", {"Brick", "Gem", "Gem"}, 2}};
    for (const Case& c : cases) {
        GuardFixture f(3);
        for (const char* name : c.hitters) {
            engine::Object& other = f.world.createObject(name);
            if (std::string(name) == "Brick") other.tag = "Wall";
            engine::Collision hit = hitBy(other);
            f.character->onCollisionEnter(hit);
        }
        EXPECT_EQ(f.needed(), c.needed) << c.what;
        EXPECT_TRUE(f.stars()->activeSelf()) << c.what << ": stays stunned";
        EXPECT_NE(f.gm->gameState, GameState::GameOver) << c.what;
    }
    // Two guards on an entry needing two win it; one guard hit twice does not.
    GuardFixture twice(2);
    engine::Object& gem = twice.world.createObject("Gem");
    for (int i = 0; i < 2; ++i) {
        engine::Collision hit = hitBy(gem);
        twice.character->onCollisionEnter(hit);
    }
    EXPECT_EQ(twice.needed(), 1);
    EXPECT_NE(twice.gm->gameState, GameState::GameOver) << "one guard hit twice is one guard";
}

TEST(Characters, AHitCharacterWithOneNeededWinsTheLevel) {
    GuardFixture f(1);
    engine::Object& gem = f.world.createObject("Gem");
    engine::Collision hit = hitBy(gem);
    // One needed goes to 0, so the entry and its slot leave although two other guards are still on
    // its list.
    f.character->onCollisionEnter(hit);
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
    EXPECT_TRUE(f.level->listItemUIState.empty());
}

TEST(Characters, StartStateAndRandomSpeed) {
    struct Case {
        AnimState::State init;
        const char* state;
        bool randomStart;
    };
    const Case cases[] = {{AnimState::State::Idle, "Idle", false}, {AnimState::State::Sit, "Sit", false},
                          {AnimState::State::Dance, "Dance", true}, {AnimState::State::Stun, "Stun", true}};
    for (const Case& c : cases) {
        HeistFixture f;
        engine::Object& guard = f.world.instantiate("Guard");
        auto* state = guard.getComponent<AnimState>();
        auto* animator = guard.getComponent<engine::Animator>();
        state->initState = c.init;
        state->randomStart = c.randomStart;
        state->min = 1.5f;
        state->max = 1.75f;
        // Lies outside the range from 1.5 to 1.75, so it is clear whether a random speed was drawn
        // or this one was kept. It is set before the first update, like the state's own fields.
        animator->speed = 0.25f;
        f.run(0.5);
        EXPECT_EQ(state->currentState, c.init) << c.state;
        EXPECT_EQ(animator->currentStateName(), c.state);
        if (c.randomStart) {
            EXPECT_GE(animator->speed, 1.5f) << c.state;
            EXPECT_LE(animator->speed, 1.75f) << c.state;
        } else {
            EXPECT_EQ(animator->speed, 0.25f) << c.state << ": the scene's speed stays";
        }
    }
}

TEST(Characters, SlappingHandTurnsSlapsAndStunsWithoutCounting) {
    GuardFixture f(2);
    engine::Object& hand = f.world.instantiate("SlapHand");
    // Half a turn from 30 gives the 210 degrees expected below.
    hand.setLocalEuler({0, 30, 0});
    auto* slap = hand.getComponent<HandSlap>();
    slap->target = f.guard;
    ItemParts p = makeItem(f, "Watch", {0, 1, 7});
    // This link makes taking the watch start the hand. The test then samples the sequence at 0.2,
    // 0.35, 0.55 and 1.15 s: not yet stunned, turned, slapping, stunned.
    p.item->handSlap = slap;
    f.step();

    p.item->Taked(nullptr, false);
    f.run(0.2);
    EXPECT_FALSE(f.stars()->activeSelf());
    f.run(0.15);
    EXPECT_NEAR(hand.localEuler().y, 210, 1e-2) << "turned round";
    EXPECT_NEAR(hand.localEuler().x, 0, 1e-3);
    f.run(0.2);
    EXPECT_EQ(hand.getComponent<engine::Animator>()->currentStateName(), "Slap");
    EXPECT_FALSE(f.stars()->activeSelf()) << "the stun comes 0.8 s after the turn";
    f.run(0.6);
    EXPECT_TRUE(f.stars()->activeSelf());
    f.run(0.2);
    EXPECT_EQ(f.guard->getComponent<engine::Animator>()->currentStateName(), "Stun");
    // The guard is a target needing 2, so a stun that went through the counting path would leave
    // 1.
    EXPECT_EQ(f.needed(), 2) << "a slap does not count";
}

}  // namespace
