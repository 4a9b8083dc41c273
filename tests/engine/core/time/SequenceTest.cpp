/*
 * Sequences, delayed calls and the game clock are driven through frames of a sixtieth of a second,
 * and the tests check on which frame each thing happens. A component notes every step it reaches
 * together with the frame count. Tests that expect exact frames or times switch the clock to
 * lockstep before the first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/core/time/Sequence.h"
#include "engine/core/time/Sequencer.h"
#include "support/EngineWorld.h"
#include "support/LogLines.h"

using namespace engine;

namespace {

struct Stepper : Component {
    std::vector<std::pair<std::string, long long>> marks;
    void mark(const std::string& m) { marks.push_back({m, world().clock.frameCount}); }
    // Each co_await hands control back until a later frame resumes the sequence, so a mark carries
    // the number of the frame that resumed it.
    Sequence run() {
        mark("begin");
        co_await wait(0.1);
        mark("after 0.1");
        co_await nextFrame();
        mark("next frame");
        co_await wait(0.05);
        mark("after 0.05");
    }
    void Ping() { mark("ping"); }
    void Unregistered() { mark("unregistered"); }
};

}  // namespace

// Timed calls accept only operations registered here. Unregistered is left out, which is what gets
// its call refused.
REGISTER_COMPONENT(Stepper) { t.method("Ping", &Stepper::Ping); }

TEST(Sequences, WaitsEndAtTheFirstFrameAtOrAfterTheirEnd) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    Stepper* s = w.createObject("s").addComponent<Stepper>();
    s->startSequence(s->run());
    ASSERT_EQ(s->marks.size(), 1u) << "runs at once up to its first wait";
    for (int i = 0; i < 20; ++i) w.frame(1.0 / 60);
    // 0.1 s is 6 frames, the next frame is 7, and 0.05 s is 3 more, which gives 10. Each wait
    // counts from the frame where the one before it ended.
    const std::vector<std::pair<std::string, long long>> expected = {
        {"begin", 0}, {"after 0.1", 6}, {"next frame", 7}, {"after 0.05", 10}};
    EXPECT_EQ(s->marks, expected);
}

TEST(Sequences, StopWhenTheirObjectIsDeactivatedOrDestroyed) {
    testsupport::EngineWorld w;
    Stepper* a = w.createObject("a").addComponent<Stepper>();
    Stepper* b = w.createObject("b").addComponent<Stepper>();
    a->startSequence(a->run());
    b->startSequence(b->run());
    a->object().setActive(false);
    w.destroy(b->object());
    for (int i = 0; i < 20; ++i) w.frame(1.0 / 60);
    EXPECT_EQ(a->marks.size(), 1u);
    a->object().setActive(true);
    w.frame(1.0 / 60);
    EXPECT_EQ(a->marks.size(), 1u) << "reactivation does not bring a stopped sequence back";
    // Both sequences have left the sequencer, not merely fallen silent.
    EXPECT_EQ(w.sequencer.running(), 0u);
}

TEST(DelayedCalls, FireAfterTheirDelayAndCanBeCancelled) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    Stepper* s = w.createObject("s").addComponent<Stepper>();
    s->invoke(&Stepper::Ping, 0.5f);
    s->invoke(&Stepper::Ping, 1.0f);
    // The first call is due at frame 30 and the second at frame 60, so after 31 frames one has
    // fired and the other is still pending.
    for (int i = 0; i < 31; ++i) w.frame(1.0 / 60);
    ASSERT_EQ(s->marks.size(), 1u);
    EXPECT_EQ(s->marks[0].second, 30);
    EXPECT_TRUE(s->isInvoking(&Stepper::Ping));
    s->cancelInvoke(&Stepper::Ping);
    EXPECT_FALSE(s->isInvoking(&Stepper::Ping));
    // This goes on to frame 91, well past frame 60 where the cancelled call would have fired.
    for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
    EXPECT_EQ(s->marks.size(), 1u);
}

TEST(DelayedCalls, AnOperationTheTypeNeverRegisteredIsRefusedAtTheCallNamingTheType) {
    testsupport::EngineWorld w;
    Stepper* s = w.createObject("s").addComponent<Stepper>();
    engine::LogCapture log;
    s->invoke(&Stepper::Unregistered, 0.1f);
    // The refusal is logged once, before any frame runs, and not when the call would have been
    // due.
    EXPECT_EQ(testsupport::linesWith(log, "timed call: Stepper has no registered operation"), 1);
    EXPECT_FALSE(s->isInvoking(&Stepper::Unregistered));
    for (int i = 0; i < 30; ++i) w.frame(1.0 / 60);
    EXPECT_TRUE(s->marks.empty());
}

namespace {
struct Failing : Component {
    Sequence run() {
        // Waiting a frame first makes the throw happen inside frame() and not inside
        // startSequence().
        co_await nextFrame();
        throw std::runtime_error("bad content");
    }
};
}  // namespace

TEST(Sequences, AFailureInsideASequenceReachesTheFrame) {
    testsupport::EngineWorld w;
    Failing* f = w.createObject("f").addComponent<Failing>();
    f->startSequence(f->run());
    EXPECT_THROW(w.frame(1.0 / 60), std::runtime_error);
    // The failed sequence is gone although the exception left the frame early, so the next frame
    // does not meet it again.
    EXPECT_EQ(w.sequencer.running(), 0u);
    EXPECT_NO_THROW(w.frame(1.0 / 60));
}

TEST(GameClock, HeadlessTimeCountsOnFromWhereSlowedFramesLeftIt) {
    // A slow motion must slow game time, not be caught up when it ends.
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
    EXPECT_DOUBLE_EQ(w.clock.time, 1.0);
    w.clock.timeScale = 0.25f;
    for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
    EXPECT_NEAR(w.clock.time, 1.25, 1e-9);
    w.clock.timeScale = 1;
    for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
    EXPECT_NEAR(w.clock.time, 2.25, 1e-9) << "one more second, not frames x step";
    // 36 frames at 0.3 are 10.8 steps: full speed goes on from the 11th, so what comes
    // after meets the times it would have met without the slowed stretch.
    w.clock.timeScale = 0.3f;
    for (int i = 0; i < 36; ++i) w.frame(1.0 / 60);
    w.clock.timeScale = 1;
    w.frame(1.0 / 60);
    // The 135 steps are 60 at full speed, 15 from 60 frames at a quarter, and 60 more. The
    // comparison is exact, so the clock has to arrive at this very product and not at a sum of
    // rounded steps.
    EXPECT_EQ(w.clock.time, double(135 + 11 + 1) * (1.0 / 60));
}
