/*
 * Plays shipped levels through scripted throws, clicks and moved runners, and checks what the
 * world then shows, sounds and shakes. For the table of moments, a Case's drive brings the moment
 * about while a MomentWatch, added beforehand, finds its frame in the MomentLog and latches what
 * it sees; until steps the world till the watch is done. The later tests leave the log aside and
 * look straight at objects: turrets and bullets, the doll's head and eyes, wall cracks, the
 * finishing runner. The helpers use singletons such as GameManager::Instance, so a scene has to be
 * booted first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/camera/CameraShake.h"
#include "game/moments/MomentLog.h"
#include "game/moments/CrackSpread.h"
#include "game/moments/GunAim.h"
#include "game/moments/MomentTable.h"
#include "game/runner/Bullet.h"
#include "game/runner/Doll.h"
#include "game/runner/Gun.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Mine.h"
#include "game/runner/Player.h"
#include "game/runner/TrapObject.h"
#include "game/shop/ItemInShop.h"
#include "game/shop/ItemShopManager.h"
#include "engine/render/Camera.h"
#include "tests/scenarios/ShippedHeist.h"

// Every moment of the table, driven in a shipped scene the way play reaches it: within
// three frames its picture is shown, its sound plays and, where it has one, the view jolts.
namespace {

using engine::Vec3;

constexpr int kFrames = 3;

// Heard: some source plays the clip and began it within the last few frames.
bool heard(engine::World& world, const std::string& clip) {
    // The limit is in clip time, so it grows with pitch: (3 + 1) / 60 is about 0.067 s at pitch 1
    // and 0.1 s at pitch 1.5. A clip that has been playing for longer belongs to something earlier
    // and does not count. The 1e-6 absorbs rounding at the edge.
    for (engine::AudioSource* s : world.findComponents<engine::AudioSource>())
        if (s->isPlaying() && s->clip() && s->clip()->name() == clip &&
            s->positionAt(world.clock.time) <= (kFrames + 1) / 60.0 * s->pitch() + 1e-6)
            return true;
    return false;
}

// Asks the main camera's CameraShake whether any shake is left. A world without a main camera, or
// a camera without that component, counts as not jolted.
bool jolted(engine::World& world) {
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return false;
    auto* shake = camera->object().getComponent<CameraShake>();
    return shake && shake->left() > 0;
}

// Looks at the world at the end of every frame, from the frame the moment was played
// to three frames after it. Lives beneath no scene, so it follows a change to the
// results screens.
struct MomentWatch : engine::Component {
    Moment moment = Moment::Take;
    const MomentEntry* entry = nullptr;
    // The frame in which the moment was played, or -1 while the log does not hold it yet.
    long long at = -1;
    bool seen = false, sound = false, jolt = false;

    void lateUpdate() override {
        engine::World& w = world();
        // The search goes on each frame until the moment turns up, then stops for good, so a later
        // repeat of the same moment does not move the window. If the log already holds several,
        // the last one wins.
        if (at < 0)
            for (const auto& e : MomentLog::Of(w).played)
                if (e.moment == moment) at = e.frame;
        // The window includes both ends: a moment played in frame 100 is looked at in frames 100
        // to 103.
        if (at < 0 || w.clock.frameCount > at + kFrames) return;
        // Each flag latches, so picture, sound and jolt may come in different frames of the window
        // and a short one is not lost again. entry must be set before the first frame in which the
        // moment is found.
        seen = seen || w.find(entry->picture) != nullptr;
        sound = sound || heard(w, entry->sound);
        jolt = jolt || jolted(w);
    }
    // True only once the window has passed, from frame 104 for a moment of frame 100, so that the
    // last look has been taken before the flags are read.
    bool done() const { return at >= 0 && world().clock.frameCount > at + kFrames; }
};

struct Case {
    Moment moment;
    int level;
    int round;
    bool joltExpected;
    // Gets the scene to the moment; returns once it may have come.
    std::function<void(ShippedHeist&)> drive;
};

// The player's runner of a runner level, once Play has started it.
Player* myRunner() {
    // The runner is told from the others by having a joystick. The result is null when the level
    // has no GreenLightRedLight or none of its players has one.
    if (!GreenLightRedLight::Instance) return nullptr;
    for (const auto& p : GreenLightRedLight::Instance->listPlayers)
        if (p && p->joystick) return p.get();
    return nullptr;
}

// Lets the scene settle for half a second, presses Play and steps for up to four seconds until the
// game is Running. It returns false on a timeout or without a runner of the player's, so callers
// may use myRunner() unchecked after asserting it.
bool startRunner(ShippedHeist& f) {
    f.run(0.5);
    f.input().click("PlayButton");
    const double end = f.world.clock.time + 4;
    while (GameManager::Instance->gameState != GameState::Running && f.world.clock.time < end) f.step();
    return GameManager::Instance->gameState == GameState::Running && myRunner();
}

// Steps until the watch has seen the moment's frames; false after `limit` seconds.
bool until(ShippedHeist& f, const MomentWatch& w, double limit) {
    const double end = f.world.clock.time + limit;
    // done() is asked before the clock, so a watch that finished in the very last step still
    // passes.
    while (!w.done()) {
        if (f.world.clock.time > end) return false;
        f.step();
    }
    return true;
}

// ASSERT_TRUE needs a function returning void, and it leaves only this function. After a failed
// start nothing is thrown, and the caller carries on with the failure recorded.
void throws(ShippedHeist& f, std::initializer_list<Vec3> aims) {
    ASSERT_TRUE(f.play()) << f.name();
    for (const Vec3& a : aims) f.throwAt(a);
}

// Each row gives the moment, level, round, whether a jolt is expected, and the drive. Some drives
// serve two moments: the three throws on level 1 bring first LastTake and then Win, and the throw
// at {-2.0, 1.05, 6.0} on level 4 brings Alarm and then Lose. What tells them apart is the moment
// the watch looks for.
const Case kCases[] = {
    {Moment::Take, 1, 0, false, [](ShippedHeist& f) { throws(f, {{-2.2f, 1.42f, 7}}); }},
    {Moment::LastTake, 1, 0, true,
     [](ShippedHeist& f) { throws(f, {{-2.2f, 1.42f, 7}, {2.4f, 1.3f, 6}, {-0.5f, 1.06f, 11}}); }},
    {Moment::Stun, 4, 0, true, [](ShippedHeist& f) { throws(f, {{-1.2f, 1.05f, 10}}); }},
    {Moment::Alarm, 4, 0, true, [](ShippedHeist& f) { throws(f, {{-2.0f, 1.05f, 6.0f}}); }},
    {Moment::CrackedWall, 3, 0, true, [](ShippedHeist& f) { throws(f, {{2.2f, 1.6f, 12.5f}}); }},
    {Moment::WallLanding, 3, 0, true, [](ShippedHeist& f) { throws(f, {{-1.8f, 1.6f, 9}}); }},
    {Moment::PadLaunch, 1, 2, false, [](ShippedHeist& f) { throws(f, {{2.4f, 1.3f, 6}}); }},
    {Moment::Mine, 2, 1, true,
     [](ShippedHeist& f) {
         ASSERT_TRUE(startRunner(f));
         // Only the first mine is used: the runner is set down on it and the drive returns. FAIL
         // is reached just when the loop had nothing to go through.
         for (Mine* m : f.world.findComponents<Mine>()) {
             myRunner()->object().setPosition(m->object().position());
             return;
         }
         FAIL() << "no mine on the course";
     }},
    {Moment::Saw, 2, 2, true,
     [](ShippedHeist& f) {
         ASSERT_TRUE(startRunner(f));
         for (TrapObject* t : f.world.findComponents<TrapObject>()) {
             myRunner()->object().setPosition(t->object().position());
             return;
         }
         FAIL() << "no saw on the course";
     }},
    {Moment::Shot, 2, 0, false,
     [](ShippedHeist& f) {
         ASSERT_TRUE(startRunner(f));
         myRunner()->GetGun();
     }},
    {Moment::RedLight, 2, 0, false, [](ShippedHeist& f) { ASSERT_TRUE(startRunner(f)); }},
    {Moment::Finish, 2, 0, false,
     [](ShippedHeist& f) {
         ASSERT_TRUE(startRunner(f));
         Player* me = myRunner();
         // Set down 0.2 beyond posGoal, keeping its own x, so the line counts as crossed without
         // the run being played out.
         me->object().setPosition({me->object().position().x, 0, me->posGoal + 0.2f});
     }},
    {Moment::Win, 1, 0, false,
     [](ShippedHeist& f) { throws(f, {{-2.2f, 1.42f, 7}, {2.4f, 1.3f, 6}, {-0.5f, 1.06f, 11}}); }},
    {Moment::Lose, 4, 0, false, [](ShippedHeist& f) { throws(f, {{-2.0f, 1.05f, 6.0f}}); }},
    {Moment::Purchase, 1, 0, false,
     [](ShippedHeist& f) {
         f.run(0.5);
         // Enough money that the price does not stand in the way of the purchase below.
         GameManager::Instance->currentMoney = 100000;
         ASSERT_TRUE(ItemShopManager::Instance);
         ItemShopManager::Instance->Show();
         f.run(0.5);
         // Takes the first card whose item is still locked and has a price. Items already owned or
         // free are passed over, as buying them would be no purchase.
         for (ItemInShop* card : f.world.findComponents<ItemInShop>())
             if (card->item && !card->item->unlocked && card->item->price > 0) {
                 card->OnClickBuy();
                 return;
             }
         FAIL() << "no skin for sale";
     }},
};

TEST(Moments, EveryMomentIsSeenHeardAndWhereListedFeltWithinThreeFrames) {
    // One flag per Moment, set as its case runs, so that the loop at the end can find table
    // entries that have no case. A moment added to the table therefore needs a row in kCases.
    bool covered[size_t(Moment::Count)] = {};
    for (const Case& c : kCases) {
        const MomentEntry& e = MomentTable::Of(c.moment);
        covered[size_t(c.moment)] = true;
        // A fresh game for each case, so that no log entry, sound or shake is carried over from
        // the one before.
        ShippedHeist f(c.level, c.round);
        ASSERT_TRUE(f.booted) << e.name;
        engine::Object& o = f.world.createObject("MomentWatch");
        f.world.dontDestroyOnLoad(o);
        auto* watch = o.addComponent<MomentWatch>();
        // The watch is filled in before the drive runs, because the drive steps the game itself
        // and the moment may come during it.
        watch->moment = c.moment;
        watch->entry = &e;
        c.drive(f);
        // The twelve seconds are game time and start after the drive has returned.
        ASSERT_TRUE(until(f, *watch, 12)) << e.name << ": never came in " << f.name();
        const bool seen = watch->seen, sound = watch->sound, jolt = watch->jolt;
        EXPECT_TRUE(seen) << e.name << ": no " << e.picture << " shown";
        EXPECT_TRUE(sound) << e.name << ": " << e.sound << " not heard";
        if (c.joltExpected) {
            EXPECT_TRUE(jolt) << e.name << ": the view did not jolt";
        }
        // Holds the case's own expectation against the table's jolt value, so changing one without
        // the other fails even when the view behaves.
        EXPECT_EQ(c.joltExpected, e.jolt > 0) << e.name << ": the table and the case disagree on the jolt";
    }
    for (const MomentEntry& e : MomentTable::All()) EXPECT_TRUE(covered[size_t(e.moment)]) << e.name << " untested";
}

// ---- how the moments look, beyond being there ----

bool onScreen(const engine::Camera& camera, const engine::Vec2& size, const Vec3& p) {
    // A point behind the camera can still land within the screen's width and height, so z has to
    // be positive as well.
    const Vec3 s = camera.worldToScreenPoint(p);
    return s.z > 0 && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
}

float degreesBetween(const Vec3& a, const Vec3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Neither vector may have zero length.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(RunnerGuns, EveryGunIsInViewOnPhoneShapesUntilTheLastStretch) {
    // The last stretch: the runner this close to the line sees the doll and the inner guns.
    constexpr float kLastStretch = 15;
    const engine::Vec2 shapes[] = {{720, 1280}, {1080, 2520}};
    for (int level : {2, 5})
        for (const engine::Vec2& shape : shapes) {
            ShippedHeist f(level, 0);
            ASSERT_TRUE(f.booted) << f.name();
            f.world.system<engine::Screen>().size = shape;
            ASSERT_TRUE(startRunner(f)) << f.name();
            Player* me = myRunner();
            const float start = me->object().position().z;
            // Three places along the course: for a start at z 0 and a goal at 100 they are 0, 50
            // and 85.
            for (float z : {start, (start + me->posGoal) / 2, me->posGoal - kLastStretch}) {
                me->object().setPosition({0, 0, z});
                f.run(1.0);  // the camera catches up
                const engine::Camera* camera = engine::Camera::main(f.world);
                ASSERT_TRUE(camera);
                for (const auto& gun : GreenLightRedLight::Instance->listGun)
                    EXPECT_TRUE(onScreen(*camera, shape, gun->object().position()))
                        << f.name() << " at " << shape.x << "x" << shape.y << ", runner at z " << z << ": "
                        << gun->object().name << " out of view";
            }
        }
}

// Fires twice. The first shot, at a post off to one side, turns the turret away; the second, at
// the runner, then has a visible swing to make. The checks follow in the order of time: just after
// Fire, after the turn, and during the bullet's flight.
TEST(RunnerGuns, TheGunThatFiresSwingsToItsRunnerFlashesAndItsBulletIsSeenOnItsWay) {
    ShippedHeist f(2, 0);
    ASSERT_TRUE(startRunner(f));
    Player* me = myRunner();
    Gun* gun = GreenLightRedLight::Instance->listGun.front().get();
    engine::Object* head = gun->object().find("Head");
    ASSERT_TRUE(head) << gun->object().name << " has no turret to turn";
    // First it looks far to one side, at a post.
    engine::Object& post = f.world.createObject("Post");
    post.setPosition({-15, 1, 20});
    gun->target = &post;
    gun->Fire();
    f.run(0.5);
    const Vec3 toMe = me->object().position() - head->position();
    // A precondition of the test: were the turret already facing the runner, the checks on its
    // turning would prove nothing.
    ASSERT_GT(degreesBetween(head->forward(), toMe), 15) << "the turret already looks at the runner";

    gun->target = &me->object();
    gun->Fire();
    Bullet* shot = nullptr;
    // Chosen by target, since the bullet fired at the post may still be among them.
    for (Bullet* b : f.world.findComponents<Bullet>())
        if (b->target.get() == &me->object()) shot = b;
    ASSERT_TRUE(shot && shot->renderObject);
    EXPECT_GT(degreesBetween(head->forward(), toMe), 10) << "the turret is seen turning, not there at once";
    EXPECT_FALSE(shot->renderObject->activeInHierarchy()) << "the bullet shows before the turret has come round";
    EXPECT_TRUE(f.world.find("SightLine")) << "no sight line marks the runner";
    // The length of the turn and two frames more, so that the turn is over while the flash can
    // still be found.
    f.run(GunAim::kTurn + 2 / 60.0);
    // The direction is worked out anew, because toMe was taken before the turn and the runner may
    // have moved since.
    EXPECT_LT(degreesBetween(head->forward(), me->object().position() - head->position()), 3);
    EXPECT_TRUE(f.world.find("MuzzleFlash")) << "the muzzle does not flash as the turret comes round";

    // Seen on its way: on the screen for most of its flight, not just as it lands.
    const engine::Camera* camera = engine::Camera::main(f.world);
    const engine::Vec2 size = f.world.system<engine::Screen>().size;
    int flying = 0, seen = 0;
    // Counts frames until the bullet's object is switched off. The limit of 200 keeps a bullet
    // that never lands from hanging the test.
    while (shot->object().activeSelf() && flying < 200) {
        ++flying;
        if (shot->renderObject->activeInHierarchy() && onScreen(*camera, size, shot->object().position())) ++seen;
        f.step();
    }
    EXPECT_GT(flying, 30) << "the bullet flies for half a second at least";
    // More than eight tenths, in whole numbers: of 50 frames in flight at least 41 must show the
    // bullet.
    EXPECT_GT(seen, flying * 8 / 10) << "seen " << seen << " of " << flying << " frames";
}

TEST(RunnerDoll, TheHeadSwaysRoundAndTheEyesBurnRedWhileItWatches) {
    ShippedHeist f(2, 0);
    ASSERT_TRUE(startRunner(f));
    Doll* doll = f.world.findComponent<Doll>();
    ASSERT_TRUE(doll && doll->head);
    engine::Object* turn = doll->head->find("Turn");
    engine::Object* eye = doll->head->find("Turn/Face/EyeL");
    ASSERT_TRUE(turn && eye);
    // Reads the material anew on each call, so one lambda serves before, during and after the red
    // light. Red means a strong first channel and a weak second one, which keeps white eyes from
    // passing.
    auto red = [eye] {
        const engine::Vec4 c = eye->getComponent<engine::MeshRenderer>()->material().color();
        return c.x > 0.8f && c.y < 0.3f;
    };
    EXPECT_FALSE(red()) << "red eyes while the doll sings";
    // One deadline serves both waits: 12 seconds for the red light to come, and 8 more on top for
    // it to end.
    const double end = f.world.clock.time + 12;
    while (GreenLightRedLight::Instance->isGreenLight && f.world.clock.time < end) f.step();
    ASSERT_FALSE(GreenLightRedLight::Instance->isGreenLight) << "no red light came";
    f.run(Doll::kTurnDuration / 2);
    // Taken halfway through the turn. Comparing the up of Turn with that of the head it hangs
    // under measures only the lean added to the head, not the head's own rotation.
    const float tilt = degreesBetween(turn->up(), doll->head->up());
    EXPECT_GT(tilt, 5) << "the head turns rigidly";
    // One and a half turn durations after the red light began, so the turn is over and the doll is
    // watching.
    f.run(Doll::kTurnDuration);
    EXPECT_TRUE(red()) << "the doll watches with dark eyes";
    EXPECT_LT(degreesBetween(turn->up(), doll->head->up()), 0.5f) << "the head stays tilted";
    while (!GreenLightRedLight::Instance->isGreenLight && f.world.clock.time < end + 8) f.step();
    f.run(0.1);
    EXPECT_FALSE(red()) << "red eyes when it turns away";
}

TEST(CrackedWalls, CracksRunFromWhereTheRopeStruckAcrossTheFaceUntilTheWallBreaksInDust) {
    ShippedHeist f(3, 0);
    ASSERT_TRUE(f.play());
    const Vec3 aim{2.2f, 1.6f, 12.5f};
    auto* hand = f.world.findComponent<PlayerControl>();
    ASSERT_TRUE(hand);
    const engine::Vec2 press{360, 520};
    f.input().press(press);
    f.step();
    // The drag is worked out from the aim relative to the hand, then added to the point pressed,
    // since move takes a place on the screen and not a distance.
    f.input().move(press + game::HeistBot::DragFor(aim - hand->object().position()));
    f.run(0.1);
    f.input().release();
    const double end = f.world.clock.time + 3;
    engine::Object* cracks = nullptr;
    // Steps one frame at a time, so that the first length is measured as soon as the cracks exist.
    // A longer step could miss the start of the spread.
    while (!cracks && f.world.clock.time < end) {
        f.step();
        cracks = f.world.find("Cracks");
    }
    ASSERT_TRUE(cracks) << "no cracks on the wall";
    auto* spread = cracks->getComponent<CrackSpread>();
    ASSERT_TRUE(spread);
    // The cracks may hang several levels below the wall, so this climbs until the name matches, or
    // ends at null when no ancestor has it.
    engine::Object* wall = cracks->parent();
    while (wall && wall->name != "CrackedWall") wall = wall->parent();
    ASSERT_TRUE(wall) << "the cracks are not on the wall";
    // Adds up the x scale of the children as the total length, so growth shows whether cracks
    // lengthen or new ones appear.
    auto length = [cracks] {
        float sum = 0;
        for (size_t i = 0; i < cracks->childCount(); ++i) sum += cracks->child(i)->localScale().x;
        return sum;
    };
    const float first = length();
    EXPECT_LT(spread->spread(), 0.3f);
    f.run(0.2);
    const float later = length();
    EXPECT_GT(later, first) << "the cracks do not spread";
    EXPECT_FALSE(f.world.find("WallDust")) << "dust before the wall breaks";
    // Together with the 0.2 s above this makes 0.6 s after the cracks were found, by which time
    // the wall must have broken. The cracks object is still read afterwards, so it has to outlive
    // the break.
    f.run(0.4);
    EXPECT_GE(length(), later);
    EXPECT_TRUE(f.world.find("WallDust")) << "no dust as the wall breaks";
    // Every crack stays on the wall's face that the hand flew at.
    for (size_t i = 0; i < cracks->childCount(); ++i) {
        const Vec3 p = cracks->child(i)->localPosition();
        EXPECT_LE(std::abs(p.x), 1.2f) << "crack " << i << " off the wall's side";
        EXPECT_LE(std::abs(p.y), 1.7f) << "crack " << i << " off the wall's top or foot";
    }
}

TEST(RunnerFinish, YourRunnerCheersOverTheLine) {
    ShippedHeist f(2, 0);
    ASSERT_TRUE(startRunner(f));
    Player* me = myRunner();
    me->object().setPosition({me->object().position().x, 0, me->posGoal + 0.2f});
    // Time for the runner to come to the Cheer state, which has to be still playing at the end of
    // it.
    f.run(2.0);
    ASSERT_TRUE(me->mAnimator);
    EXPECT_TRUE(me->mAnimator->isInState("Cheer")) << "in " << me->mAnimator->currentStateName();
    EXPECT_TRUE(f.world.find("FinishConfetti"));
}

}  // namespace
