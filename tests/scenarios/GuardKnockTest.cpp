#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/heist/CharacterControl.h"
#include "game/heist/Radar.h"
#include "tests/scenarios/ShippedHeist.h"

// A hit guard falls where he stands, in every shipped heist variant, whatever is thrown.
namespace {

using engine::Vec3;

// Watches one guard every step and every frame: how far he got from his place, and
// whether he ever passed the middle of a fence from the side he stood on.
// The scene may end before the test reads them, so what it saw is kept outside it.
struct Drift {
    std::string who;
    float farthest = 0;
    bool crossed = false;
    bool stunned = false;
};

struct DriftWatch : engine::Component {
    Drift* drift = nullptr;
    Vec3 home{0};
    std::vector<engine::Collider*> fences;
    std::vector<float> side;

    void begin(engine::World& world, Drift& d) {
        drift = &d;
        d.who = object().path();
        home = object().position();
        for (Radar* r : world.findComponents<Radar>())
            for (engine::Collider* c : r->object().getComponents<engine::Collider>())
                if (c->isTrigger) {
                    fences.push_back(c);
                    side.push_back(across(*c, home));
                }
    }
    // Where a point lies across a fence's thin side, 0 when beside its span.
    static float across(const engine::Collider& c, const Vec3& p) {
        const engine::ColliderShape s = c.worldShape();
        const Vec3 l = glm::inverse(s.rotation) * (p - s.position);
        return std::fabs(l.x) <= s.halfExtents.x ? l.z : 0;
    }
    void look() {
        const Vec3 p = object().position();
        drift->farthest = std::max(drift->farthest, glm::length(glm::vec2(p.x - home.x, p.z - home.z)));
        for (size_t i = 0; i < fences.size(); ++i)
            if (fences[i]->object().activeInHierarchy() && side[i] * across(*fences[i], p) < 0) drift->crossed = true;
        const auto* g = object().getComponent<CharacterControl>();
        if (g && g->stunEffect && g->stunEffect->activeInHierarchy()) drift->stunned = true;
    }
    void fixedUpdate() override { look(); }
    void update() override { look(); }
};

struct Variant {
    int level;
    int round;
};

// Every heist variant the rounds cycle through.
std::vector<Variant> shippedHeistVariants() {
    std::vector<Variant> out;
    for (int level = 1; level <= 5; ++level) {
        ShippedHeist f(level, 0);
        if (!f.booted || !LevelManager::Instance) continue;
        const int loop = std::max(1, std::abs(LevelManager::Instance->maxLoop));
        for (int round = 0; round < loop; ++round) out.push_back({level, round});
    }
    return out;
}

TEST(GuardKnock, AHitGuardStaysWithinTwoMetresOfHisPlaceAndNeverCrossesAFence) {
    int guarded = 0, knocked = 0;
    for (const Variant& v : shippedHeistVariants()) {
        ShippedHeist f(v.level, v.round);
        ASSERT_TRUE(f.play()) << f.name();
        const std::vector<CharacterControl*> guards = f.world.findComponents<CharacterControl>();
        if (guards.empty()) continue;
        std::vector<Drift> drifts(guards.size());
        for (size_t i = 0; i < guards.size(); ++i) guards[i]->object().addComponent<DriftWatch>()->begin(f.world, drifts[i]);
        ++guarded;
        // Guards whose body physics moves are the ones a hit can launch.
        bool pushable = false;
        for (CharacterControl* g : guards)
            if (auto* b = g->object().getComponent<engine::Rigidbody>(); b && !b->isKinematic) pushable = true;
        // The test's own dice: throws at the guards, a little off, and anywhere ahead.
        std::mt19937 dice(1000 * v.level + v.round);
        std::uniform_real_distribution<float> off(-0.3f, 0.3f), x(-4, 4), y(0.4f, 2.2f), z(4, 14);
        for (int t = 0; t < 8 && !f.over(); ++t) {
            Vec3 aim;
            if (t % 4 == 3) {
                aim = Vec3(x(dice), y(dice), z(dice));
            } else {
                const Vec3 g = guards[dice() % guards.size()]->object().position();
                aim = g + Vec3(off(dice), 1.0f + off(dice), off(dice));
            }
            f.throwAt(aim);
        }
        // Until he lies still, while the level is still up.
        if (!f.over()) f.run(1.5);
        for (const Drift& d : drifts) {
            EXPECT_LE(d.farthest, 2.0f) << f.name() << ": " << d.who;
            EXPECT_FALSE(d.crossed) << f.name() << ": " << d.who << " went through a fence";
            if (pushable) knocked += d.stunned;
        }
    }
    EXPECT_GT(guarded, 0) << "no shipped variant has a guard";
    EXPECT_GE(knocked, 3) << "the throws knocked guards that physics moves";
}

}  // namespace
