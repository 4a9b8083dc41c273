/*
 * Pins down when the world calls the hooks of components, using a Recorder that writes each call
 * into a log shared with the test. The tests create objects, run frames or change state, and
 * compare the log with the exact expected order. Clearing the log between steps separates calls
 * made at once, such as awake and enable, from those made by the next frame. The last tests turn
 * to poses after a change of parent and to objects kept across scene loads.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void note(const std::string& what) {
        // Without a log the call is dropped, so a Recorder made without addRecorder() does no
        // harm.
        if (log) log->push_back(tag + ":" + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
};

Recorder& addRecorder(World& w, std::vector<std::string>& log, const std::string& tag, Object* parent = nullptr) {
    Object& o = w.createObject(tag, parent);
    // Built by hand because awake and enable already run while the component is being added. Log
    // and tag must be set before that, or those first entries would be lost. The object takes
    // ownership, and r stays valid until the component is destroyed.
    auto* r = new Recorder;
    r->log = &log;
    r->tag = tag;
    o.addComponentByType(typeid(Recorder), std::unique_ptr<Component>(r));
    return *r;
}

}  // namespace

TEST(ComponentHooks, RunInFrameOrderWithStartOnceBeforeTheFirstFrame) {
    testsupport::EngineWorld w;
    std::vector<std::string> log;
    addRecorder(w, log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    log.clear();
    // 0.02 s is long enough for one physics step, so fixedUpdate runs, between start and update.
    w.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
    log.clear();
    w.frame(0.01);  // no physics step is due
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:late"}));
}

TEST(ComponentHooks, WhatASceneMadeStartsBeforeTheNextFramesInputReachesIt) {
    // A click dispatched before the scene's starts would find it not yet set up.
    struct InputProbe : System {
        std::vector<std::string>* log;
        explicit InputProbe(std::vector<std::string>* l) : log(l) {}
        void pollInput() override { log->push_back("input"); }
    };
    testsupport::EngineWorld w;
    std::vector<std::string> log;
    w.installSystem(std::make_unique<InputProbe>(&log));
    w.frame(0.02);
    addRecorder(w, log, "made");
    // Drops the input entry of the first frame as well as awake and enable, leaving the next
    // frame's calls alone in the log.
    log.clear();
    w.frame(0.01);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "made:start");
    EXPECT_EQ(log[1], "input");
}

TEST(ComponentHooks, InactiveObjectsGetNoHooksAndEnablingRunsTheHookEachTime) {
    testsupport::EngineWorld w;
    std::vector<std::string> log;
    Object& parent = w.createObject("parent");
    parent.setActive(false);
    Recorder& r = addRecorder(w, log, "c", &parent);
    w.frame(0.02);
    EXPECT_TRUE(log.empty()) << "a child of an inactive object is asleep";

    parent.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable"}));
    r.setEnabled(false);
    r.setEnabled(true);
    // Enabling what is already enabled must add no entry.
    r.setEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable", "c:disable", "c:enable"}));
    log.clear();
    // Disabled before its first frame, the component has not started yet. Its start is put off
    // rather than lost: it comes in the first frame after it is enabled again.
    r.setEnabled(false);
    w.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable"})) << "a disabled component is not started";
    log.clear();
    r.setEnabled(true);
    w.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"c:enable", "c:start", "c:fixed", "c:update", "c:late"}));
}

TEST(ComponentHooks, DestructionWaitsForTheEndOfTheFrameAndEmptiesHandles) {
    testsupport::EngineWorld w;
    std::vector<std::string> log;
    Recorder& r = addRecorder(w, log, "d");
    // Plain references would dangle once the object is gone. A Ref turns empty instead, which is
    // what lets the test look at it afterwards.
    Ref<Object> handle(&r.object());
    Ref<Recorder> comp(&r);
    w.frame(0.02);
    log.clear();
    w.destroy(r.object());
    EXPECT_TRUE(handle) << "still there until the frame ends";
    w.frame(0.02);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    // Like any other object it lives out its last frame, then goes.
    EXPECT_EQ(log, (std::vector<std::string>{"d:fixed", "d:update", "d:late", "d:disable", "d:destroy"}));
}

TEST(ComponentHooks, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    testsupport::EngineWorld w;
    Object& a = w.createObject("a");
    a.setLocalPosition({10, 0, 0});
    a.setLocalRotation(euler(0, 90, 0));
    Object& b = w.createObject("b");
    b.setLocalPosition({0, 0, 1});
    // With true the world position (0, 0, 1) stays and the local one is recomputed. With false, as
    // for c below, the local one stays and the object moves in the world.
    b.setParent(&a, true);
    EXPECT_NEAR(b.position().z, 1, 1e-5);
    EXPECT_NEAR(b.position().x, 0, 1e-5);
    Object& c = w.createObject("c");
    c.setLocalPosition({0, 0, 1});
    c.setParent(&a, false);
    // Local (0, 0, 1) under a parent turned right lands one unit to the right of it.
    EXPECT_NEAR(c.position().x, 11, 1e-5);
    EXPECT_EQ(a.find("c"), &c);
    // A slash in the name walks down from parent to child.
    EXPECT_EQ(w.find("a/b"), &b);
}

TEST(ComponentHooks, SurvivingObjectsOutliveSceneLoads) {
    testsupport::EngineWorld w;
    std::vector<std::string> log;
    Recorder& kept = addRecorder(w, log, "kept");
    w.dontDestroyOnLoad(kept.object());
    Recorder& gone = addRecorder(w, log, "gone");
    Ref<Object> keptRef(&kept.object()), goneRef(&gone.object());
    // Replaces the scene within the call: the unkept object is gone without a frame having run.
    // From here on gone must not be touched, so the checks go through the Refs.
    w.loadSceneFromJson("Next", Json::parse(R"({"objects": [{"name": "fresh"}]})"));
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(w.activeSceneName(), "Next");
    EXPECT_NE(w.find("fresh"), nullptr);
}
