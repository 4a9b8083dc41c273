/*
 * These tests cover rays and sphere sweeps against the colliders in the world: which one is hit,
 * at what distance, and what is filtered out. Most need no simulation step, since a query made
 * straight after the scene is built already sees its colliders. The expected distances follow from
 * the shapes, where box sizes are full widths and the hit lies on the near face. A single query
 * returns the nearest hit or nothing, and the variants for all hits return a list.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/EngineWorld.h"

using namespace physics_test;

TEST(PhysicsQueries, HalfUnitSweepsPerStepNeverSkipAThinnerTarget) {
    // A 0.1 thick wall at various places between step boundaries.
    const float wallZ[] = {3.0f, 3.05f, 3.26f, 3.49f, 3.51f, 7.77f};
    for (float z : wallZ) {
        testsupport::EngineWorld w;
        box(w, "Wall", {0, 0, z}, {2, 2, 0.1f});
        auto& physics = w.system<PhysicsWorld>();
        Vec3 pre{0, 0, 0};
        std::optional<RaycastHit> hit;
        for (int i = 1; i <= 40 && !hit; ++i) {
            // Each sweep starts exactly where the last one ended, so the path has no gaps even
            // though a step of 0.5 is five times the wall's thickness.
            const Vec3 now{0, 0, 0.5f * i};
            hit = physics.sphereCast(pre, 0.05f, now - pre, glm::length(now - pre));
            if (hit) {
                // The sphere's centre stops half a wall plus one radius before the wall's middle.
                // For the wall at 3.0 that is 2.9, found by the sweep starting at 2.5 with
                // distance 0.4.
                EXPECT_NEAR(pre.z + hit->distance, z - 0.05f - 0.05f, 2e-3f) << "wall at " << z;
                EXPECT_NEAR(hit->normal.z, -1, 1e-3f) << "wall at " << z;
                EXPECT_NEAR(hit->point.z, z - 0.05f, 2e-3f) << "wall at " << z;
            }
            pre = now;
        }
        ASSERT_TRUE(hit) << "wall at " << z << " skipped";
        EXPECT_EQ(hit->object->name, "Wall");
    }
}

TEST(PhysicsQueries, RaycastFindsTheNearestAndAllHitsComeNearestFirst) {
    testsupport::EngineWorld w;
    box(w, "Far", {0, 0, 9}, {1, 1, 1});
    box(w, "Near", {0, 0, 3}, {1, 1, 1});
    Object& s = w.createObject("Sphere");
    s.setPosition({0, 0, 6});
    s.addComponent<SphereCollider>()->radius = 0.5f;
    trigger(w, "Zone", {0, 0, 1.5f}, {1, 1, 0.2f});
    // A body whose two colliders (one on a child) both lie on the ray.
    Object& body = w.createObject("Body");
    body.setPosition({0, 0, 12});
    body.addComponent<Rigidbody>()->useGravity = false;
    body.addComponent<BoxCollider>()->size = {1, 1, 1};
    Object& tail = w.createObject("Tail", &body);
    tail.setLocalPosition({0, 0, 2});
    // Direction 2 lays the capsule along z, in line with the ray.
    tail.addComponent<CapsuleCollider>()->direction = 2;
    box(w, "Aside", {3, 0, 5}, {1, 1, 1});

    auto& physics = w.system<PhysicsWorld>();
    // The direction has length 2 on purpose. The distance must still come back as 1.5 - 0.1 = 1.4
    // in world units, not as 0.7 multiples of the given vector.
    auto first = physics.raycast({0, 0, 0}, {0, 0, 2}, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object->name, "Zone") << "triggers are hit unless asked otherwise";
    EXPECT_NEAR(first->distance, 1.4f, 1e-3f);

    auto solid = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::all(), QueryTriggers::Ignore);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->object->name, "Near");
    EXPECT_NEAR(solid->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(solid->point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(solid->normal.z, -1, 1e-4f);

    auto all = physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.object->name);
    // Body and Tail share one Rigidbody yet appear separately: the list has one entry per
    // collider, not per body.
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Near", "Sphere", "Far", "Body", "Tail"}));
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4].rigidbody, body.getComponent<Rigidbody>());
    EXPECT_EQ(all[5].collider, tail.getComponent<CapsuleCollider>());

    // The zone at 1.4 and the near box at 2.5 are in reach; the sphere begins at 6 - 0.5 = 5.5,
    // just beyond the end.
    EXPECT_EQ(physics.raycastAll({0, 0, 0}, {0, 0, 1}, 5.4f).size(), 2u) << "only within the length";
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 1, 0}, 100)) << "nothing above";
}

TEST(PhysicsQueries, LayerMasksChooseWhatQueriesSee) {
    testsupport::EngineWorld w;
    Object& a = box(w, "OnEight", {0, 0, 2}, {1, 1, 1});
    // The layer is changed after the box was made and no step follows, so queries must work with
    // the current layer and not the one at creation.
    a.layer = 8;
    Object& b = box(w, "OnNine", {0, 0, 4}, {1, 1, 1});
    b.layer = 9;
    auto& physics = w.system<PhysicsWorld>();
    struct Case {
        LayerMask mask;
        // A null name means that neither the ray nor the sweep may hit.
        const char* first;
        size_t all;
    };
    const Case cases[] = {
        {LayerMask::all(), "OnEight", 2},
        {LayerMask::of({9}), "OnNine", 1},
        {LayerMask::all().without(8), "OnNine", 1},
        {LayerMask::of({0, 1, 2}), nullptr, 0},
        {LayerMask::none(), nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 10, c.mask);
        // The sweep runs along the same line as the ray, so a mask that was honoured by only one
        // kind of query would show up as a difference.
        auto sweep = physics.sphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 10, c.mask);
        if (c.first) {
            ASSERT_TRUE(hit) << "mask " << c.mask.value;
            EXPECT_EQ(hit->object->name, c.first) << "mask " << c.mask.value;
            ASSERT_TRUE(sweep) << "mask " << c.mask.value;
            EXPECT_EQ(sweep->object->name, c.first) << "mask " << c.mask.value;
        } else {
            EXPECT_FALSE(hit) << "mask " << c.mask.value;
            EXPECT_FALSE(sweep) << "mask " << c.mask.value;
        }
        EXPECT_EQ(physics.raycastAll({0, 0, 0}, {0, 0, 1}, 10, c.mask).size(), c.all) << "mask " << c.mask.value;
        EXPECT_EQ(physics.sphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 10, c.mask).size(), c.all) << "mask " << c.mask.value;
    }
}

TEST(PhysicsQueries, QueriesFollowEnabledCollidersAndStartInsideIsNoHit) {
    testsupport::EngineWorld w;
    Object& wall = box(w, "Wall", {0, 0, 2}, {1, 1, 1});
    auto& physics = w.system<PhysicsWorld>();
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10));
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10)) << "a disabled collider is out of the world";
    wall.getComponent<BoxCollider>()->setEnabled(true);
    wall.setActive(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10)) << "so is one on a hidden object";
    wall.setActive(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10));

    // The ray starts at the centre of the wall, and its far face does not count as a hit.
    EXPECT_FALSE(physics.raycast({0, 0, 2}, {0, 0, 1}, 10)) << "a ray from inside leaves without a hit";
    EXPECT_FALSE(physics.sphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 0)) << "a zero-length sweep";

    // Moved nodes count for queries after the next step, or at once after a sync.
    wall.setPosition({0, 0, 5});
    // Without this call the query could still find the wall at its old place, 1.5 away, because no
    // step runs between the move and the ray.
    physics.syncTransforms();
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST(PhysicsQueries, ScaledAndOffsetCollidersAreWhereTheyAreDrawn) {
    testsupport::EngineWorld w;
    Object& parent = w.createObject("Parent");
    parent.setPosition({0, 0, 10});
    parent.setLocalScale({2, 2, 2});
    parent.setLocalRotation(euler(0, 90, 0));
    Object& child = box(w, "Child", {0, 0, 0}, {1, 1, 1}, &parent);
    child.setLocalPosition({0, 0, 0});
    child.getComponent<BoxCollider>()->center = {1, 0, 0};  // world -z of the parent, scaled: at z 8

    auto& physics = w.system<PhysicsWorld>();
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    // The centre offset of 1 is doubled by the parent's scale and turned from +x to -z, so the box
    // sits at 10 - 2 = 8. Its half width grows from 0.5 to 1, which puts the near face at 7.
    EXPECT_NEAR(hit->distance, 7, 1e-3f);

    auto shapes = physics.debugShapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, ColliderShape::Kind::Box);
    EXPECT_NEAR(shapes[0].position.z, 8, 1e-4f);
    EXPECT_NEAR(shapes[0].halfExtents.x, 1, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(glm::abs(glm::dot(shapes[0].rotation, euler(0, 90, 0))), 1, 1e-5f);
    EXPECT_FALSE(shapes[0].attached);
}

TEST(PhysicsQueries, RaysMeetSpheresAndCapsulesExactly) {
    testsupport::EngineWorld w;
    Object& s = w.createObject("Sphere");
    s.setPosition({0, 0, 5});
    s.addComponent<SphereCollider>()->radius = 1;
    Object& c = w.createObject("Capsule");
    c.setPosition({10, 0, 5});
    c.addComponent<CapsuleCollider>()->radius = 0.5f;  // y axis, height 2: ends at y = +-1
    auto& physics = w.system<PhysicsWorld>();
    struct Case {
        Vec3 from, dir;
        float distance;  // < 0: no hit
        Vec3 normal;
    };
    // The slanted hits use 3-4-5 triangles. At height 0.6 on the unit sphere the surface is sqrt(1
    // - 0.36) = 0.8 before the centre, giving 4.2. The capsule's cap is centred at y 0.5, so a ray
    // at 0.8 passes 0.3 above that and meets it sqrt(0.25 - 0.09) = 0.4 early; dividing by the
    // radius 0.5 gives the normal {0, 0.6, -0.8}.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
        {{0, 0.6f, 0}, {0, 0, 1}, 5 - 0.8f, {0, 0.6f, -0.8f}},
        {{0, 1.01f, 0}, {0, 0, 1}, -1, {}},                      // passes over
        {{0, 0, 5}, {0, 0, 1}, -1, {}},                          // from inside
        {{10, 0.3f, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},            // the side
        {{10, 0.8f, 0}, {0, 0, 1}, 5 - 0.4f, {0, 0.6f, -0.8f}},  // the top cap
        {{10, 1.1f, 0}, {0, 0, 1}, -1, {}},                      // over it
        {{10, 5, 5}, {0, -1, 0}, 4, {0, 1, 0}},                  // down onto the cap
        {{10, 0, 5}, {1, 0, 0}, -1, {}},                         // from inside
    };
    for (const Case& k : cases) {
        auto hit = physics.raycast(k.from, k.dir, 20);
        if (k.distance < 0) {
            EXPECT_FALSE(hit) << "from " << k.from.x << "," << k.from.y << "," << k.from.z;
            continue;
        }
        ASSERT_TRUE(hit) << "from " << k.from.x << "," << k.from.y << "," << k.from.z;
        EXPECT_NEAR(hit->distance, k.distance, 1e-4f) << "from " << k.from.x << "," << k.from.y;
        // The length of the difference checks all three components at once, so a normal that is
        // tilted or not of unit length fails.
        EXPECT_NEAR(glm::length(hit->normal - k.normal), 0, 1e-4f) << "from " << k.from.x << "," << k.from.y;
    }
}
