/*
 * Drives an Animator through whole frames and reads the outcome from the objects it moves, its
 * state name and the events it calls. Most tests share the Guard fixture, whose controller has
 * Idle, Fire, Run and Walk states. A parameter set between frames takes effect in the next frame,
 * and the frame that enters a clip leaves it at time 0, so tests run one entry frame before they
 * measure time. The last two tests load controllers instead: broken ones from strings and a
 * working one from files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/EngineWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Counts the animation events it receives.
class AnimEventProbe : public Component {
public:
    int steps = 0;
    int lastArg = 0;
    // Called by name from the clip events "Step" in kGuard, which is why it needs the registration
    // below the fixture.
    void Step(int arg) {
        ++steps;
        lastArg = arg;
    }
};

// A guard with an arm: "Fire" swings the arm forward over 1 s, then it goes back to idle.
const char* kGuard = R"({
  "parameters": {"Fire": "trigger", "Run": "bool", "Speed": {"type": "float", "default": -1}, "Blend": "float"},
  "clips": {
    "Idle0": {"loop": true, "length": 1, "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]},
    "Idle1": {"loop": true, "length": 1, "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [10, 0, 0]]]}]},
    "Idle2": {"loop": true, "length": 1, "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [20, 0, 0]]]}]},
    "Idle3": {"loop": true, "length": 1, "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [30, 0, 0]]]}]},
    "Idle4": {"loop": true, "length": 1, "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [40, 0, 0]]]}]},
    "Fire": {"length": 1, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 2]]]}],
             "events": [{"time": 0.5, "function": "Step", "arg": 7}]},
    "Run": {"loop": true, "length": 0.5, "tracks": [{"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1, 2, 1]]]}],
            "events": [{"time": 0, "function": "Step"}]}
  },
  "states": [
    {"name": "Idle", "variants": {"parameter": "Blend", "clips": ["Idle0", "Idle1", "Idle2", "Idle3", "Idle4"]}},
    {"name": "Fire", "clip": "Fire"},
    {"name": "Run", "clip": "Run"},
    {"name": "Walk"}
  ],
  "transitions": [
    {"from": "any", "to": "Fire", "when": [{"trigger": "Fire"}]},
    {"from": "Fire", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Run", "when": [{"bool": "Run", "is": true}]},
    {"from": "Run", "to": "Idle", "when": [{"bool": "Run", "is": false}], "duration": 0.5},
    {"from": "Idle", "to": "Walk", "when": [{"float": "Speed", "greater": 0}]},
    {"from": "Walk", "to": "Idle", "when": [{"float": "Speed", "less": 0}]}
  ]
})";

// Members are initialised in the order they are declared: the world must exist before it creates
// objects, and root before arm and the two components that hang on it. The arm's name has to stay
// "Arm", since the clip tracks find it by that path.
struct Guard {
    testsupport::EngineWorld w;
    Object& root = w.createObject("Guard");
    Object& arm = w.createObject("Arm", &root);
    Animator* anim = root.addComponent<Animator>();
    AnimEventProbe* probe = root.addComponent<AnimEventProbe>();

    explicit Guard(const char* controller = kGuard) {
        w.clock.lockstep = true;
        anim->setController(AnimatorController::fromJson(Json::parse(controller), "<inline>", "guard", nullptr));
    }
    void run(double seconds) {
        // Rounds to whole frames, since a product such as (0.25 + 1/60) * 60 may land just under
        // 16 and plain truncation would then drop a frame.
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) w.frame(1.0 / 60);
    }
    float armPitch() const {
        float x = arm.localEuler().x;
        // Turns angles above 180 into negative ones, 350 into -10, so that a pitch a hair below
        // zero is not read as nearly 360 and fails a comparison with 0.
        return x > 180 ? x - 360 : x;
    }
};

}  // namespace

// Makes Step callable by its name, the way clip events refer to it.
REGISTER_COMPONENT(AnimEventProbe) { t.method("Step", &AnimEventProbe::Step); }

TEST(Animator, TriggerPlaysItsClipWhichMovesTheChildThenReturnsAfterTheClip) {
    Guard g;
    g.run(0.1);
    EXPECT_TRUE(g.anim->isInState("Idle"));
    g.anim->setTrigger("Fire");
    // One frame takes the transition and enters Fire at clip time 0. The half second that follows
    // therefore ends at clip time 0.5, where z is half of 2 and the event is due.
    g.run(1.0 / 60);
    EXPECT_EQ(g.anim->currentStateName(), "Fire");
    EXPECT_FALSE(g.anim->getBool("Fire")) << "the transition used the trigger up";
    g.run(0.5);
    EXPECT_NEAR(g.arm.localPosition().z, 1.0f, 1e-3) << "half way through the clip";
    EXPECT_EQ(g.probe->steps, 1) << "the event at 0.5 s called Step";
    EXPECT_EQ(g.probe->lastArg, 7);
    // Reaches exitTime 1. The last pose, z = 2, stays on the arm because the Idle clips have a
    // rotation track and no position track.
    g.run(0.5);
    EXPECT_TRUE(g.anim->isInState("Idle")) << "exit after the clip";
    EXPECT_NEAR(g.arm.localPosition().z, 2.0f, 1e-3) << "idle does not move the arm's position";
    g.run(1);
    EXPECT_EQ(g.probe->steps, 1) << "a finished clip fires its events once";
}

TEST(Animator, BoolAndFloatConditionsMoveBetweenStates) {
    struct Step { const char* param; float value; const char* state; };
    // Steps build on one another, as the same guard runs through them. Speed 5 changes nothing in
    // Run, which has no transition to Walk, so it is put back to -1 before Run is left. Speed 0
    // stays in Walk because "less" is strict: 0 is not less than 0.
    const Step steps[] = {{"Run", 1, "Run"},   {"Speed", 5, "Run"},  {"Speed", -1, "Run"}, {"Run", 0, "Idle"},
                          {"Speed", 5, "Walk"}, {"Run", 1, "Walk"},   {"Run", 0, "Walk"},   {"Speed", 0, "Walk"},
                          {"Speed", -1, "Idle"}};
    Guard g;
    g.run(0.1);
    for (const Step& s : steps) {
        if (std::string(s.param) == "Run") g.anim->setBool(s.param, s.value != 0);
        else g.anim->setFloat(s.param, s.value);
        // A tenth of a second is shorter than the 0.5 s crossfade from Run to Idle. The state name
        // must already be that of the target, and Speed 5 must be able to start Walk while that
        // crossfade would still be running.
        g.run(0.1);
        EXPECT_EQ(g.anim->currentStateName(), s.state) << s.param << " = " << s.value;
    }
}

TEST(Animator, BlendPicksTheNearestIdleVariant) {
    struct Case { float blend; float pitch; };
    // Between variants the nearest index wins: 2.4 gives variant 2 at 20 degrees, 2.6 gives
    // variant 3 at 30. Values outside the list stop at its ends, 9 at variant 4 and -3 at variant
    // 0.
    const Case cases[] = {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}, {2.4f, 20}, {2.6f, 30}, {9, 40}, {-3, 0}};
    for (const Case& c : cases) {
        Guard g;
        // Set before the first frame, so this is the variant chosen when Idle is entered.
        g.anim->setFloat("Blend", c.blend);
        g.run(0.1);
        EXPECT_NEAR(g.armPitch(), c.pitch, 1e-3) << "Blend " << c.blend;
    }
}

TEST(Animator, SpeedScalesTimeAndZeroHoldsThePose) {
    struct Case { float speed; double after; float z; };
    // At speed 2, 0.25 s of game time moves the clip by 0.5 s, which gives z = 1.
    const Case cases[] = {{1, 0.25, 0.5f}, {2, 0.25, 1.0f}, {0.5, 0.5, 0.5f}, {0, 0.5, 0}};  // z = 2 per second
    for (const Case& c : cases) {
        Guard g;
        g.anim->speed = c.speed;
        g.anim->setTrigger("Fire");
        g.run(1.0 / 60);  // enters at the clip's start
        g.run(c.after);
        EXPECT_NEAR(g.arm.localPosition().z, c.z, 1e-3) << "speed " << c.speed;
    }
}

TEST(Animator, DisabledAnimatorStopsChangingAndResumesWhereItWas) {
    Guard g;
    g.anim->setTrigger("Fire");
    // One entry frame and 15 more put the clip at 0.25 s, z = 0.5.
    g.run(0.25 + 1.0 / 60);
    const float z = g.arm.localPosition().z;
    g.anim->setEnabled(false);
    g.anim->setBool("Run", true);
    g.run(2);
    // Compared exactly, because a disabled animator must not write the pose at all.
    EXPECT_EQ(g.arm.localPosition().z, z);
    EXPECT_TRUE(g.anim->isInState("Fire"));
    g.anim->setEnabled(true);
    // Continues from 0.25 s to 0.5 s of the clip, z = 1. Had the two disabled seconds counted,
    // Fire would have ended and Run, set meanwhile, could have followed from Idle.
    g.run(0.25);
    EXPECT_NEAR(g.arm.localPosition().z, 1.0f, 1e-3);
}

TEST(Animator, LoopingClipWrapsAndFiresItsEventEveryCycle) {
    Guard g;
    g.anim->setBool("Run", true);
    // This one frame both starts in Idle and moves on to Run, whose clip then stands at time 0.
    g.run(1.0 / 60);
    EXPECT_EQ(g.probe->steps, 1) << "the event at time 0 fires on entry";
    // 1.25 s passes the loop points at 0.5 s and 1.0 s, which adds two events to the first. It
    // leaves the clip at 0.25 s, half way between scale 1 and 2. The track's empty path means the
    // animator's own object, hence root and not arm.
    g.run(1.25);
    EXPECT_EQ(g.probe->steps, 3) << "cycles start at 0.5 s and 1.0 s";
    EXPECT_NEAR(g.root.localScale().y, 1.5f, 1e-3) << "a quarter second into the 0.5 s loop";
}

TEST(Animator, CrossfadeBlendsFromThePoseOfTheMoment) {
    const char* controller = R"({
      "parameters": {"Go": "trigger"},
      "clips": {"A": {"tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]]]}]},
                "B": {"tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 4, 0]]]}]}},
      "states": [{"name": "A", "clip": "A"}, {"name": "B", "clip": "B"}],
      "transitions": [{"from": "A", "to": "B", "when": [{"trigger": "Go"}], "duration": 0.5}]})";
    Guard g(controller);
    g.run(0.1);
    g.anim->setTrigger("Go");
    g.run(1.0 / 60);
    EXPECT_TRUE(g.anim->isInTransition());
    // Half of the 0.5 s crossfade has passed, so the arm is half way from A's y = 0 to B's y = 4.
    g.run(0.25);
    EXPECT_NEAR(g.arm.localPosition().y, 2.0f, 0.01f);
    // Brings the crossfade to 0.55 s, past its end. From then on B alone sets the pose, and y is
    // exactly 4.
    g.run(0.3);
    EXPECT_FALSE(g.anim->isInTransition());
    EXPECT_EQ(g.arm.localPosition().y, 4.0f);
}

TEST(AnimatorController, BadControllersNameWhereTheyAreWrong) {
    struct Case { const char* json; const char* path; };
    // Pairs a broken controller with the JSON path its error must name. Going back in time is an
    // error at the later key, so times 1 and then 0 blame keys[1]. A "bool" condition on the float
    // S blames the condition's own field.
    const Case cases[] = {
        {R"({"states": []})", "$.states"},
        {R"({"states": [{"name": "A", "clip": "Nope"}]})", "$.states[0].clip"},
        {R"({"parameters": {"X": "int"}, "states": [{"name": "A"}]})", "$.parameters.X"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "$.transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "$.transitions[0]"},
        {R"({"parameters": {"S": "float"}, "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "when": [{"bool": "S"}]}]})", "$.transitions[0].when[0].bool"},
        {R"({"clips": {"C": {"tracks": [{"property": "colour", "keys": [[0, [0, 0, 0]]]}]}}, "states": [{"name": "A"}]})",
         "$.clips.C.tracks[0].property"},
        {R"({"clips": {"C": {"tracks": [{"property": "scale", "keys": [[1, [0, 0, 0]], [0, [1, 1, 1]]]}]}}, "states": [{"name": "A"}]})",
         "$.clips.C.tracks[0].keys[1]"},
        {R"({"states": [{"name": "A"}], "default": "B"})", "$.default"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::fromJson(Json::parse(c.json), "<inline>", "bad.controller.json", nullptr);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            // The colon after the path makes the match exact at its end: "$.transitions[0]:" is
            // not satisfied by an error at "$.transitions[0].to".
            EXPECT_NE(std::string(e.what()).find(std::string("bad.controller.json: ") + c.path + ":"), std::string::npos)
                << e.what();
        }
    }
}

TEST(Animator, SceneFilesNameAControllerOfTheContent) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("grabdash_anim_" + std::to_string(::getpid()));
    fs::create_directories(dir / "anim");
    // A temporary stream closes at the end of its statement, so each file is complete on disk
    // before Content reads it.
    std::ofstream(dir / "scenes.json") << R"({"scenes": {}})";
    std::ofstream(dir / "anim" / "Door.controller.json") << R"({
        "parameters": {"Open": "trigger"},
        "clips": {"Swing": "anim/Swing.clip.json"},
        "states": [{"name": "Shut"}, {"name": "Open", "clip": "Swing"}],
        "transitions": [{"from": "Shut", "to": "Open", "when": [{"trigger": "Open"}]}]})";
    std::ofstream(dir / "anim" / "Swing.clip.json")
        << R"({"tracks": [{"path": "Leaf", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]})";
    {
        // The inner scope ends both worlds before the directory they read from is removed.
        testsupport::EngineWorld w;
        w.setContent(std::make_shared<Content>(dir));
        w.loadSceneFromJson("T", Json::parse(R"({"objects": [{"name": "Door",
            "components": [{"type": "Animator", "controller": "anim/Door.controller.json", "speed": 2}],
            "children": [{"name": "Leaf"}]}]})"));
        Object* door = w.find("Door");
        auto* a = door->getComponent<Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->speed, 2);
        ASSERT_TRUE(ComponentRegistry::call(*a, "SetTrigger", "Open")) << "scenes can bind SetTrigger";
        // A frame of zero length takes the transition, and Open starts at clip time 0. The next
        // 0.25 s at speed 2 is 0.5 s of the clip, half of the 90 degree swing.
        w.frame(0.0);
        w.frame(0.25);
        EXPECT_NEAR(door->find("Leaf")->localEuler().y, 45.0f, 0.01f);

        testsupport::EngineWorld w2;
        w2.setContent(std::make_shared<Content>(dir));
        try {
            w2.loadSceneFromJson("T", Json::parse(R"({"objects": [{"name": "D",
                "components": [{"type": "Animator", "controller": "anim/Missing.controller.json"}]}]})"), "door.json");
            ADD_FAILURE() << "a missing controller loaded";
        } catch (const SceneError& e) {
            // The error has to lead back to the scene, so it names both the component's field and
            // the scene file.
            EXPECT_NE(std::string(e.what()).find("controller"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("door.json"), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}
