/*
 * Checks the things that kill runners: bullets, mines and saws. The bullet tests mostly shoot at
 * dummies that count their hits, with a helper that sets up the template, fires the gun and
 * returns a bullet; one test lets a gun kill a real runner. They cover sweeping, following, expiry
 * and the reuse of landed bullets. The contact tests bring runners into trigger colliders and
 * check who dies and whether the game goes on.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/runner/Mine.h"
#include "game/runner/TrapObject.h"
#include "tests/game/runner/RunnerFixture.h"

namespace {

// Something a bullet can hurt, counting its hits.
struct Dummy : engine::Component, ITakeDamage {
    int hits = 0;
    void TakeDamage() override { ++hits; }
};

// Needs no rigidbody: the box gives the bullet something to hit, and the component beside it
// receives the damage.
Dummy& dummy(RunnerFixture& f, const std::string& name, const engine::Vec3& at, const engine::Vec3& size) {
    engine::Object& o = f.world.createObject(name);
    o.setPosition(at);
    o.addComponent<engine::BoxCollider>()->size = size;
    return *o.addComponent<Dummy>();
}

// Speed and following are set on the template because the gun hands the template's settings to the
// bullet it fires. The muzzle sits at height 0.5, level with the dummies, so shots run straight
// along z.
Bullet& shoot(RunnerFixture& f, engine::Object& target, float speed, bool follow = true) {
    auto* b = f.bulletTemplate->getComponent<Bullet>();
    b->speed = speed;
    b->isFollow = follow;
    f.gun->object().setPosition({0, 0.5f, 0});
    f.gun->target = &target;
    f.gun->Fire();
    Bullet* fired = nullptr;
    // Hidden bullets are searched as well, and the template is told apart by its address. With
    // several copies the last one listed is returned, which need not be the one just fired.
    for (Bullet* x : f.world.findComponents<Bullet>(true))
        if (&x->object() != f.bulletTemplate) fired = x;
    return *fired;
}

}  // namespace

TEST(BulletFlight, PassesThroughOthersAndDoesNotSkipAThinTarget) {
    RunnerFixture f;
    f.step();
    Dummy& other = dummy(f, "Other", {0, 0.5f, 5}, {2, 2, 0.3f});
    Dummy& wall = dummy(f, "Wall", {0, 0.5f, 8}, {4, 4, 0.05f});
    // At 0.5 units per step the bullet stands at 12.0 and then at 12.5, while this target fills
    // only 12.205 to 12.255. Testing positions alone would miss it, so the hit depends on sweeping
    // from prePos to the new position.
    Dummy& target = dummy(f, "Target", {0, 0.5f, 12.23f}, {1, 2, 0.05f});
    (void)wall;
    Bullet& b = shoot(f, target.object(), 25);  // 0.5 units per step
    EXPECT_EQ(b.prePos, engine::Vec3(0, 0.5f, 0)) << "the first sweep starts at the muzzle";
    f.run(1);
    EXPECT_EQ(target.hits, 1);
    EXPECT_EQ(other.hits, 0);
    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_FALSE(b.target);
}

TEST(BulletFlight, AStraightBulletMissesARunnerThatSteppedAsideAndExpires) {
    RunnerFixture f;
    f.step();
    Dummy& target = dummy(f, "Target", {0, 0.5f, 10}, {0.6f, 2, 0.6f});
    Bullet& b = shoot(f, target.object(), 20, false);
    // Moved after the shot: a bullet that does not follow keeps its first direction and passes
    // three units away.
    target.object().setPosition({3, 0.5f, 10});
    // The bullet's life ends between 1.9 and 2.1 s, and it is hidden then even without a hit.
    f.run(1.9);
    EXPECT_TRUE(b.object().activeSelf());
    f.run(0.2);
    EXPECT_EQ(target.hits, 0);
    EXPECT_FALSE(b.object().activeSelf()) << "hidden after timeLife";
}

TEST(BulletFlight, HidesWhenItsTargetIsHidden) {
    RunnerFixture f;
    f.step();
    Dummy& target = dummy(f, "Target", {0, 0.5f, 30}, {0.6f, 2, 0.6f});
    Bullet& b = shoot(f, target.object(), 10);
    f.run(0.1);
    // The target is 30 units away at speed 10, a flight of three seconds, so neither a hit nor the
    // end of its life can explain the bullet hiding this early.
    target.object().setActive(false);
    f.run(0.05);
    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_EQ(target.hits, 0);
}

TEST(BulletFlight, ABulletKillsTheRunnerItWasFiredAt) {
    RunnerFixture f;
    Player* runner = f.addRunner("Runner", 0, 10);
    f.startLevel();
    f.gun->object().setPosition({-10, 2, 10});
    // The runner asks for the shot itself, and the fixture has one gun to answer. Ten units at
    // speed 30 take about a third of a second, well within the 1.5 s run.
    runner->GetGun();
    f.run(1.5);
    EXPECT_FALSE(runner->object().activeSelf());
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
}

TEST(BulletFlight, TheGunFiresItsLandedCopiesAgainAndCopiesOnlyWhileAllFly) {
    RunnerFixture f;
    f.step();
    // The template is a Bullet too, so one is taken off the count.
    auto copies = [&] { return f.world.findComponents<Bullet>(true).size() - 1; };
    Dummy& near = dummy(f, "Near", {0, 0.5f, 5}, {1, 2, 0.3f});
    Dummy& far = dummy(f, "Far", {0, 0.5f, 30}, {1, 2, 0.3f});
    Bullet& first = shoot(f, near.object(), 25);
    f.run(0.5);
    ASSERT_EQ(near.hits, 1);
    ASSERT_FALSE(first.object().activeSelf());
    // Fired again, with the template's settings of now.
    Bullet& again = shoot(f, far.object(), 50);
    EXPECT_EQ(&again, &first) << "the landed copy flies again";
    EXPECT_EQ(again.speed, 50);
    EXPECT_EQ(again.prePos, engine::Vec3(0, 0.5f, 0));
    Bullet& second = shoot(f, near.object(), 25);
    EXPECT_NE(&second, &first) << "a copy in flight is not taken";
    EXPECT_EQ(copies(), 2u);
    f.run(1);
    EXPECT_EQ(far.hits, 1);
    // One hit from the first shot and one from the third. The fast bullet flew through this dummy
    // on its way to the far one without hurting it.
    EXPECT_EQ(near.hits, 2);
    for (int i = 0; i < 5; ++i) {
        // Each flight takes about 0.2 s and the next shot comes after 0.5 s, so a landed copy is
        // free every time.
        shoot(f, near.object(), 25);
        f.run(0.5);
    }
    EXPECT_EQ(near.hits, 7);
    EXPECT_EQ(copies(), 2u) << "shots one after another need no new copies";
}

TEST(MineContact, BlowsUpOnceAndIsSpentEvenDuringARevive) {
    RunnerFixture f;
    Player* runner = f.addRunner("Runner", 0, 10);
    engine::Object& m = f.world.createObject("Mine");
    m.setPosition({0, 0, 12});
    auto* trigger = m.addComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.5f;
    auto* mine = m.addComponent<Mine>();
    mine->mine = &f.world.createObject("Body", &m);
    engine::Object& fx = f.world.createObject("Blast", &m);
    fx.setActive(false);
    mine->effectExplosion = &fx;
    f.startLevel();
    runner->Reive();  // in the flash
    // The runner covers 5 units a second, so 0.8 s takes it from z 10 past the mine at 12, well
    // within the two-second flash.
    f.press();
    f.run(0.8);
    EXPECT_TRUE(runner->object().activeSelf()) << "survives in the flash";
    // The mine is used up although nobody died: its trigger is off, its body hidden and its blast
    // shown.
    EXPECT_FALSE(trigger->enabled());
    EXPECT_FALSE(mine->mine->activeSelf());
    EXPECT_TRUE(fx.activeSelf());
    EXPECT_EQ(f.gm->gameState, GameState::Running);
}

TEST(TrapContact, KillsARivalAndThenThePlayer) {
    RunnerFixture f;
    Player* runner = f.addRunner("Runner", 0, 10);
    auto* rival = f.addRunner<PlayerAI, MoveCharacterAI>("Rival", 0, 10);
    engine::Object& saw = f.world.createObject("Saw");
    saw.setPosition({0, 0.5f, 30});
    auto* box = saw.addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 1, 0.3f};
    saw.addComponent<TrapObject>();
    auto* animator = saw.addComponent<engine::Animator>();
    f.startLevel();
    EXPECT_TRUE(animator->speed >= 0.5f && animator->speed <= 0.8f);
    // Runners are put straight into the saw, one after the other, to separate the results: a
    // rival's death leaves the game running, the player's death ends it.
    rival->object().setPosition({0, 0, 30});
    f.run(0.1);
    EXPECT_FALSE(rival->object().activeSelf());
    EXPECT_EQ(f.gm->gameState, GameState::Running);
    runner->object().setPosition({0, 0, 30});
    f.run(0.1);
    EXPECT_FALSE(runner->object().activeSelf());
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
}
