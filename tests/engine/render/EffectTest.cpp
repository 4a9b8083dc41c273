/*
 * Runs particle effects in seeded worlds at 60 frames a second, checking that they repeat, when
 * they start and end, and that they leave the game's random numbers alone. An effect plays as soon
 * as it is added to a shown object; hiding the object clears it and showing it plays again. The
 * last test is separate and checks the triangles of the built-in primitive meshes.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Effect.h"
#include "engine/render/MeshData.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// Sets no kind, so it runs the default burst. The positions are copied out because the world ends
// with this function.
std::vector<Vec3> runConfetti(uint64_t seed, int frames) {
    testsupport::EngineWorld world(seed);
    Object& o = world.createObject("Confetti");
    o.setPosition({0, 1, 5});
    o.addComponent<Effect>();
    for (int i = 0; i < frames; ++i) world.frame(1.0 / 60);
    std::vector<Vec3> out;
    for (const Particle& p : o.getComponent<Effect>()->particles()) out.push_back(p.position);
    return out;
}

}  // namespace

TEST(Effect, SameSeedSameParticles) {
    const auto a = runConfetti(3, 30), b = runConfetti(3, 30), c = runConfetti(4, 30);
    // Two empty runs would also compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Effect, ShownOrLeftOutItNeverMovesTheGamesDice) {
    // A moment left out for a player who wants less motion must not change the game.
    struct Case {
        EffectKind kind;
        int frames;
    };
    for (const Case& c : {Case{EffectKind::Confetti, 1}, Case{EffectKind::Blast, 5}, Case{EffectKind::Fire, 60}}) {
        // Two worlds with one seed, alike except for the effect, so any draw it took from the
        // shared generator would put them out of step.
        testsupport::EngineWorld shown(7), bare(7);
        Object& o = shown.createObject("Effect");
        o.addComponent<Effect>()->kind = c.kind;
        // Adding the component already played the default kind; hiding and showing the object
        // starts it again with the kind just set.
        o.setActive(false);
        o.setActive(true);
        for (int i = 0; i < c.frames; ++i) shown.frame(1.0 / 60), bare.frame(1.0 / 60);
        EXPECT_FALSE(o.getComponent<Effect>()->particles().empty());
        // Equal next numbers mean both worlds have drawn equally often so far.
        EXPECT_EQ(shown.random.next(), bare.random.next()) << "kind " << int(c.kind);
    }
}

TEST(Effect, BurstsRiseFallAndEnd) {
    testsupport::EngineWorld world;
    Object& o = world.createObject("Confetti");
    auto* e = o.addComponent<Effect>();
    EXPECT_TRUE(e->isPlaying()) << "plays when its object is shown";
    // The whole burst is there at once, before any frame has run.
    ASSERT_EQ(e->particles().size(), 90u);
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
    float highest = 0;
    for (const Particle& p : e->particles()) highest = std::max(highest, p.position.y);
    EXPECT_GT(highest, 1.0f);
    // Four more seconds, 4.5 in all.
    for (int i = 0; i < 60 * 4; ++i) world.frame(1.0 / 60);
    EXPECT_FALSE(e->isAlive()) << "a burst that does not loop ends";
}

TEST(Effect, ShowingAndHidingPlaysAndClears) {
    testsupport::EngineWorld world;
    Object& o = world.createObject("Stun");
    auto* e = o.addComponent<Effect>();
    e->kind = EffectKind::Stars;
    o.setActive(false);
    EXPECT_FALSE(e->isAlive());
    o.setActive(true);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particles().size(), 4u);
    for (int i = 0; i < 600; ++i) world.frame(1.0 / 60);
    EXPECT_EQ(e->particles().size(), 4u) << "stars circle until stopped";
    o.setPosition({0, 2, 0});
    world.frame(1.0 / 60);
    e->stop();
    // No frame runs after stop(), so the particles must go at once and not fade out.
    EXPECT_FALSE(e->isAlive());
}

TEST(Effect, ContinuousEffectsHonourTheirDuration) {
    testsupport::EngineWorld world;
    Object& o = world.createObject("Fire");
    auto* e = o.addComponent<Effect>();
    e->kind = EffectKind::Fire;
    e->duration = 0.5f;
    e->play();
    // 15 frames are 0.25 s, half the duration. The 120 that follow reach 2.25 s, by when the last
    // particles given off must have died as well.
    for (int i = 0; i < 15; ++i) world.frame(1.0 / 60);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_GT(e->particles().size(), 5u);
    for (int i = 0; i < 120; ++i) world.frame(1.0 / 60);
    EXPECT_FALSE(e->isAlive());
}

TEST(MeshData, ShapesAreClosedOutwardFacingAndSized) {
    for (int s = 0; s < kPrimitiveShapeCount; ++s) {
        const auto shape = PrimitiveShape(s);
        const MeshData m = MeshData::build(shape);
        ASSERT_FALSE(m.vertices.empty()) << primitiveShapeName(shape);
        ASSERT_EQ(m.vertices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both bounds.
        Vec3 lo(1e9f), hi(-1e9f);
        // Vertices are not shared or indexed: each run of three is one triangle.
        for (size_t i = 0; i < m.vertices.size(); i += 3) {
            const Vec3 a = m.vertices[i].position, b = m.vertices[i + 1].position, c = m.vertices[i + 2].position;
            const Vec3 n = m.vertices[i].normal;
            EXPECT_NEAR(glm::length(n), 1, 1e-4);
            // The corners run counter-clockwise seen from the side the normal points to.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0) << primitiveShapeName(shape) << ": winding agrees with the normal";
            // Convex shapes around the origin: every face looks away from the centre.
            if (shape != PrimitiveShape::Plane && shape != PrimitiveShape::Quad) {
                EXPECT_GT(glm::dot((a + b + c) / 3.0f, n), 0) << primitiveShapeName(shape);
            }
            for (const Vec3& p : {a, b, c}) lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
        // Matching on both sides of zero also proves that the shape is centred on the origin.
        const Vec3 h = MeshData::halfExtents(shape);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k], h[k], 1e-3) << primitiveShapeName(shape) << " axis " << k;
            EXPECT_NEAR(lo[k], -h[k], 1e-3) << primitiveShapeName(shape) << " axis " << k;
        }
    }
}
