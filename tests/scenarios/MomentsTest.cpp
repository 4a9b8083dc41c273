#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/camera/CameraShake.h"
#include "game/moments/MomentLog.h"
#include "game/moments/MomentTable.h"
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
    for (engine::AudioSource* s : world.findComponents<engine::AudioSource>())
        if (s->isPlaying() && s->clip() && s->clip()->name() == clip &&
            s->positionAt(world.clock.time) <= (kFrames + 1) / 60.0 * s->pitch() + 1e-6)
            return true;
    return false;
}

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
    long long at = -1;
    bool seen = false, sound = false, jolt = false;

    void lateUpdate() override {
        engine::World& w = world();
        if (at < 0)
            for (const auto& e : MomentLog::Of(w).played)
                if (e.moment == moment) at = e.frame;
        if (at < 0 || w.clock.frameCount > at + kFrames) return;
        seen = seen || w.find(entry->picture) != nullptr;
        sound = sound || heard(w, entry->sound);
        jolt = jolt || jolted(w);
    }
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
    if (!GreenLightRedLight::Instance) return nullptr;
    for (const auto& p : GreenLightRedLight::Instance->listPlayers)
        if (p && p->joystick) return p.get();
    return nullptr;
}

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
    while (!w.done()) {
        if (f.world.clock.time > end) return false;
        f.step();
    }
    return true;
}

void throws(ShippedHeist& f, std::initializer_list<Vec3> aims) {
    ASSERT_TRUE(f.play()) << f.name();
    for (const Vec3& a : aims) f.throwAt(a);
}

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
         me->object().setPosition({me->object().position().x, 0, me->posGoal + 0.2f});
     }},
    {Moment::Win, 1, 0, false,
     [](ShippedHeist& f) { throws(f, {{-2.2f, 1.42f, 7}, {2.4f, 1.3f, 6}, {-0.5f, 1.06f, 11}}); }},
    {Moment::Lose, 4, 0, false, [](ShippedHeist& f) { throws(f, {{-2.0f, 1.05f, 6.0f}}); }},
    {Moment::Purchase, 1, 0, false,
     [](ShippedHeist& f) {
         f.run(0.5);
         GameManager::Instance->currentMoney = 100000;
         ASSERT_TRUE(ItemShopManager::Instance);
         ItemShopManager::Instance->Show();
         f.run(0.5);
         for (ItemInShop* card : f.world.findComponents<ItemInShop>())
             if (card->item && !card->item->unlocked && card->item->price > 0) {
                 card->OnClickBuy();
                 return;
             }
         FAIL() << "no skin for sale";
     }},
};

TEST(Moments, EveryMomentIsSeenHeardAndWhereListedFeltWithinThreeFrames) {
    bool covered[size_t(Moment::Count)] = {};
    for (const Case& c : kCases) {
        const MomentEntry& e = MomentTable::Of(c.moment);
        covered[size_t(c.moment)] = true;
        ShippedHeist f(c.level, c.round);
        ASSERT_TRUE(f.booted) << e.name;
        engine::Object& o = f.world.createObject("MomentWatch");
        f.world.dontDestroyOnLoad(o);
        auto* watch = o.addComponent<MomentWatch>();
        watch->moment = c.moment;
        watch->entry = &e;
        c.drive(f);
        ASSERT_TRUE(until(f, *watch, 12)) << e.name << ": never came in " << f.name();
        const bool seen = watch->seen, sound = watch->sound, jolt = watch->jolt;
        EXPECT_TRUE(seen) << e.name << ": no " << e.picture << " shown";
        EXPECT_TRUE(sound) << e.name << ": " << e.sound << " not heard";
        if (c.joltExpected) {
            EXPECT_TRUE(jolt) << e.name << ": the view did not jolt";
        }
        EXPECT_EQ(c.joltExpected, e.jolt > 0) << e.name << ": the table and the case disagree on the jolt";
    }
    for (const MomentEntry& e : MomentTable::All()) EXPECT_TRUE(covered[size_t(e.moment)]) << e.name << " untested";
}

}  // namespace
