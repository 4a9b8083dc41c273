/*
 * This test follows a ragdoll from hidden to posed, fallen, hidden and shown again. Its bones form
 * a chain of parent and child objects, each with its own Rigidbody, and joints tie each body to
 * the one before. Activating the root brings bodies and joints into the physics world at the pose
 * the objects have then; stepping afterwards lets the simulation move them.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "support/EngineWorld.h"

using namespace physics_test;

namespace {

// A hidden three-bone ragdoll: hip, spine on a cone-twist joint, head on a hinge.
struct Doll {
    Object* root;
    Object* hip;
    Object* spine;
    Object* head;
};

Doll makeDoll(World& w) {
    Doll d{};
    d.root = &w.createObject("Ragdoll");
    auto bone = [&](const char* name, Object* parent, const Vec3& local) {
        Object& o = w.createObject(name, parent);
        o.setLocalPosition(local);
        auto* c = o.addComponent<CapsuleCollider>();
        c->radius = 0.15f;
        c->height = 0.6f;
        // A height of 0.6 centred at 0.3 puts the bone's origin at its lower end and its top at
        // 0.6, which is where the next bone is attached.
        c->center = {0, 0.3f, 0};
        o.addComponent<Rigidbody>();
        return &o;
    };
    d.hip = bone("Hip", d.root, {0, 1, 0});
    d.spine = bone("Spine", d.hip, {0, 0.6f, 0});
    d.head = bone("Head", d.spine, {0, 0.6f, 0});
    auto* cone = d.spine->addComponent<ConeTwistJoint>();
    cone->connectedBody = d.hip->getComponent<Rigidbody>();
    cone->axis = {0, 1, 0};
    cone->swingAxis = {1, 0, 0};
    auto* hinge = d.head->addComponent<HingeJoint>();
    hinge->connectedBody = d.spine->getComponent<Rigidbody>();
    hinge->useLimits = true;
    hinge->minAngle = -30;
    hinge->maxAngle = 30;
    // Hidden only after all is wired up, so the joints must wait and connect on activation.
    d.root->setActive(false);
    return d;
}

}  // namespace

TEST(PhysicsJoints, ARagdollTakesThePoseOfTheMomentAndFallsInOnePiece) {
    testsupport::EngineWorld w;
    box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    Doll d = makeDoll(w);
    auto& physics = w.system<PhysicsWorld>();
    step(w, 5);
    EXPECT_EQ(physics.jointCount(), 0u) << "a hidden ragdoll is out of the world";

    // The pose of the moment: bent forward, somewhere else.
    d.root->setPosition({3, 0, 2});
    d.spine->setLocalRotation(euler(40, 0, 0));
    d.root->setActive(true);
    d.hip->getComponent<Rigidbody>()->addImpulse({0, 0, 2});
    const Vec3 hipStart = d.hip->position();
    step(w, 1);
    EXPECT_EQ(physics.jointCount(), 2u);
    EXPECT_TRUE(d.spine->getComponent<ConeTwistJoint>()->isConnected());
    EXPECT_NEAR(glm::length(d.hip->position() - hipStart), 0, 0.1f) << "starts where it was put";

    step(w, 150);
    EXPECT_LT(d.head->position().y, 0.6f) << "fell down";
    EXPECT_GT(d.head->position().y, 0.0f) << "onto the floor";
    // The joints hold: each bone stays at its anchor on the one below.
    const float spineToHip = glm::length(d.spine->position() - d.hip->transformPoint({0, 0.6f, 0}));
    // The point {0, 0.6, 0} is the child's offset when it was built. Carried along by the lower
    // bone, it shows where the joint should hold the child, so the distance measures how far the
    // joint has stretched.
    const float headToSpine = glm::length(d.head->position() - d.spine->transformPoint({0, 0.6f, 0}));
    EXPECT_LT(spineToHip, 0.05f);
    EXPECT_LT(headToSpine, 0.05f);

    // Hidden again, it leaves the world; shown again, it is whole again.
    d.root->setActive(false);
    EXPECT_EQ(physics.jointCount(), 0u);
    d.root->setActive(true);
    step(w);
    EXPECT_EQ(physics.jointCount(), 2u);
}
