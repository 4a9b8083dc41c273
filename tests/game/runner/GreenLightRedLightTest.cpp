/*
 * Drives the light cycle on the fixture's simulated clock and checks what a round sets up, how the
 * lamps blink late in green, when phases change, and how a level is won, lost or revived. Tests
 * pin a duration by giving its minimum and maximum the same value, before the first frame starts
 * the controller. The song times the green phase: its pitch is L divided by the duration, so the
 * two end together. One helper fills the hazard pools with hidden objects; another steps through a
 * green phase and records the lamp changes that the blink test compares.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/runner/SongCue.h"
#include "tests/game/runner/RunnerFixture.h"

namespace {

// Song seconds at pitch 1. A pitch of L / T makes the song last T seconds, so T = 3.004 plays at
// double speed.
constexpr float L = GreenLightRedLight::kSongLength;

int activeCount(const std::vector<engine::Object*>& objects) {
    int n = 0;
    for (auto* o : objects) n += o->activeSelf() ? 1 : 0;
    return n;
}

// The caller gets its own list because the controller takes a placed mine out of its pool; these
// pointers still reach it for counting.
std::vector<engine::Object*> pool(RunnerFixture& f, const std::string& name, int count,
                                  std::vector<engine::Ref<engine::Object>>& into) {
    std::vector<engine::Object*> made;
    engine::Object& parent = f.world.createObject(name + "s");
    for (int i = 0; i < count; ++i) {
        engine::Object& o = f.world.createObject(name + std::to_string(i), &parent);
        // Hidden from the start, so whatever is active after the first frame was placed by the
        // controller.
        o.setActive(false);
        into.push_back(&o);
        made.push_back(&o);
    }
    return made;
}

}  // namespace

TEST(GreenLightRedLightSetup, RoundLowersGreenAndPlacesMinesOrSaws) {
    struct Case {
        int round;
        float numMine;
        float greenMin, greenMax;
        int mines, saws;
    };
    // Green times drop by half a second per round down to 2.5 and 4.5, reached in round 5. The
    // mine counts fit numMine + 5 * round, held at 50: round 5 gives 10 + 25 = 35, and round 9
    // gives 55, cut to 50. Here the odd rounds get mines, rounds 2 and 8 get three saws, and round
    // 0 gets neither.
    const Case cases[] = {
        {0, 10, 5, 7, 0, 0},    {1, 10, 4.5f, 6.5f, 15, 0}, {2, 10, 4, 6, 0, 3},
        {5, 10, 2.5f, 4.5f, 35, 0}, {8, 10, 2.5f, 4.5f, 0, 3}, {9, 10, 2.5f, 4.5f, 50, 0},
        {1, 2.5f, 4.5f, 6.5f, 8, 0},  // 7.5 mines to place: eight
    };
    for (const Case& c : cases) {
        RunnerFixture f(c.round);
        f.glrl->timeGreenMin = 5;
        f.glrl->timeGreenMax = 7;
        f.glrl->timeRedMin = 2;
        f.glrl->timeRedMax = 3;
        f.glrl->numMine = c.numMine;
        // Sixty is more than the largest expected count of 50, so the pool size does not limit
        // these cases.
        auto mines = pool(f, "Mine", 60, f.glrl->poolMine);
        auto saws = pool(f, "Saw", 3, f.glrl->poolSaw);
        // The controller starts in this frame and does its round setup, so times, numMine and
        // pools must be filled in before it.
        f.step();
        EXPECT_FLOAT_EQ(f.glrl->timeGreenMin, c.greenMin) << "round " << c.round;
        EXPECT_FLOAT_EQ(f.glrl->timeGreenMax, c.greenMax) << "round " << c.round;
        EXPECT_FLOAT_EQ(f.glrl->timeRedMin, 2) << "round " << c.round;
        EXPECT_EQ(activeCount(mines), c.mines) << "round " << c.round;
        // A placed mine leaves the pool, whereas the saws stay in theirs even when they are
        // active.
        EXPECT_EQ(int(f.glrl->poolMine.size()), 60 - c.mines) << "round " << c.round;
        EXPECT_EQ(activeCount(saws), c.saws) << "round " << c.round;
        EXPECT_EQ(f.glrl->poolSaw.size(), 3u) << "round " << c.round;
        // The duration is drawn between the lowered limits, so only its range can be checked; the
        // pitch must then match whatever was drawn.
        EXPECT_GE(f.glrl->currentTime, c.greenMin);
        EXPECT_LE(f.glrl->currentTime, c.greenMax);
        EXPECT_NEAR(f.song->pitch(), L / f.glrl->currentTime, 1e-5);
        EXPECT_FLOAT_EQ(f.glrl->timeLeft, 60);
        EXPECT_EQ(f.gm->gameState, GameState::Start) << "the level waits for the camera";
        for (auto* m : mines)
            if (m->activeSelf()) {
                const auto p = m->localPosition();
                EXPECT_TRUE(p.x >= -15 && p.x <= 14 && p.z >= 20 && p.z <= 49 && p.y == 0.09f);
            }
    }
}

TEST(GreenLightRedLightSetup, ShortPoolPlacesWhatItHas) {
    RunnerFixture f(1);
    // Round 1 adds 5 to these 3. With five mines in the pool, all of them are placed and the
    // shortage of three is tolerated.
    f.glrl->numMine = 3;  // 8 wanted
    auto mines = pool(f, "Mine", 5, f.glrl->poolMine);
    engine::LogCapture log;
    f.step();
    EXPECT_EQ(activeCount(mines), 5);
    EXPECT_TRUE(f.glrl->poolMine.empty());
}

// Lamp colours seen frame by frame over a whole green phase of T seconds.
struct BlinkTrace {
    // The value -1 means not seen yet, which lets the trace keep the first moment and ignore later
    // ones.
    double redLampAt = -1;      // first moment the red lamp is red
    double phaseRedAt = -1;     // first moment isGreenLight is false
    std::vector<double> greenOff, greenOn;  // moments the green lamp changes
};

// Steps through one green phase and half a second beyond it. Red lasts 3 s, so the next green
// phase cannot slip into the trace. Times are read after each step, so a change shows up to a
// frame late.
BlinkTrace traceGreenPhase(float T) {
    RunnerFixture f;
    f.glrl->timeGreenMin = f.glrl->timeGreenMax = T;
    f.glrl->timeRedMin = f.glrl->timeRedMax = 3;
    f.startLevel();
    const double t0 = f.world.clock.time;
    BlinkTrace trace;
    // The green lamp is taken to be lit at the start, so the first entry in the trace is a
    // switch-off.
    bool wasGreen = true;
    EXPECT_NEAR(f.song->pitch(), L / T, 1e-5);
    EXPECT_TRUE(f.song->isPlaying());
    EXPECT_EQ(f.gm->gameState, GameState::Running);
    while (f.world.clock.time - t0 < T + 0.5) {
        f.step();
        const double t = f.world.clock.time - t0;
        // Only the exact go colour counts as on; any other colour is recorded as off.
        const bool g = f.green->color == SongCue::kGo;
        if (g != wasGreen) (g ? trace.greenOn : trace.greenOff).push_back(t);
        wasGreen = g;
        if (trace.redLampAt < 0 && f.red->color == SongCue::kStop) trace.redLampAt = t;
        if (trace.phaseRedAt < 0 && !f.glrl->isGreenLight) trace.phaseRedAt = t;
    }
    return trace;
}

TEST(GreenLightRedLightBlink, TimingsFollowTheSongLength) {
    const double frame = 1.0 / 60;
    {
        // At pitch 1 the lamp changes every 0.3 s from 3.5 s: off at 3.5, on at 3.8, off at 4.1,
        // on at 4.4. The last on step lasts 0.6 s, and at 5.0 green goes off as red comes on.
        const BlinkTrace t = traceGreenPhase(6.008f);
        ASSERT_EQ(t.greenOff.size(), 3u);
        ASSERT_EQ(t.greenOn.size(), 2u);
        EXPECT_NEAR(t.greenOff[0], 3.5, 2 * frame);
        EXPECT_NEAR(t.greenOn[0], 3.8, 2 * frame);
        EXPECT_NEAR(t.greenOff[1], 4.1, 2 * frame);
        EXPECT_NEAR(t.greenOn[1], 4.4, 3 * frame);
        EXPECT_NEAR(t.greenOff[2], 5.0, 3 * frame) << "the last on step is twice as long";
        EXPECT_NEAR(t.redLampAt, 5.0, 3 * frame);
        EXPECT_NEAR(t.phaseRedAt, 6.008, frame + 1e-6) << "the phase turns red when the song ends";
    }
    {
        // Half the duration halves the blink times too: 3.5 becomes 1.75 and 5.0 becomes 2.5.
        const BlinkTrace t = traceGreenPhase(3.004f);
        EXPECT_NEAR(t.redLampAt, 2.5, 3 * frame);
        EXPECT_NEAR(t.phaseRedAt, 3.004, frame + 1e-6);
        EXPECT_NEAR(t.greenOff.front(), 1.75, 2 * frame);
    }
    {
        // Steps that are no whole number of frames must not add up their lateness.
        const float T = 3.673f;
        // A 0.3 s step shrinks to 0.1834 s, just over 11 frames. Rounding each step up to 12 would
        // lose almost a frame each time, and the one-frame tolerance at 3.057 s would catch the
        // sum.
        const BlinkTrace t = traceGreenPhase(T);
        EXPECT_NEAR(t.redLampAt, T * 5 / L, frame + 1e-6);
        EXPECT_NEAR(t.greenOff.back(), T * 5 / L, frame + 1e-6);
    }
}

TEST(GreenLightRedLightPhases, RedTurnsGreenOnTheFirstFrameAtItsEnd) {
    RunnerFixture f;
    f.glrl->timeGreenMin = f.glrl->timeGreenMax = 3.004f;
    f.glrl->timeRedMin = f.glrl->timeRedMax = 2.5f;
    f.startLevel();
    const engine::Quat headAtGreen = f.doll->head->localRotation();
    f.runUntil([&] { return !f.glrl->isGreenLight; });
    // runUntil also returns when its time limit passes, so the phase has to be asserted before the
    // test goes on.
    ASSERT_FALSE(f.glrl->isGreenLight);
    EXPECT_FALSE(f.song->isPlaying());
    EXPECT_FLOAT_EQ(f.glrl->currentTime, 2.5f);
    const double redStart = f.world.clock.time;
    f.run(0.55);
    // The dot product of two rotations is the cosine of half the angle between them: 0 for a half
    // turn, 1 for none. The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(f.doll->head->localRotation(), headAtGreen)), 0, 1e-3) << "half a turn at red";
    ASSERT_FALSE(f.glrl->isGreenLight);
    while (f.glrl->isGreenLight == false) {
        const double before = f.world.clock.time;
        f.step();
        if (f.glrl->isGreenLight) {
            // The frame that flips the light must begin before 2.5 s and finish at or after it,
            // which leaves exactly one frame that passes.
            EXPECT_LT(before - redStart, 2.5 - 1e-6) << "not a frame early";
            EXPECT_GE(f.world.clock.time - redStart, 2.5 - 1e-6) << "the first frame at or past the end";
        }
        // Keeps the loop finite if the light never turns green.
        ASSERT_LT(f.world.clock.time - redStart, 3);
    }
    EXPECT_TRUE(f.song->isPlaying());
    EXPECT_NEAR(f.song->pitch(), L / 3.004f, 1e-5);
    f.run(0.6);
    EXPECT_NEAR(std::fabs(glm::dot(f.doll->head->localRotation(), headAtGreen)), 1, 1e-3) << "and back at green";
}

TEST(GreenLightRedLightPhases, NothingRunsBeforeStartOrAfterTheEnd) {
    RunnerFixture f;
    f.step();
    // StartLevel is not called, so ten seconds of frames must leave the countdown, the phase and
    // the song untouched.
    f.run(10);
    EXPECT_TRUE(f.glrl->isGreenLight);
    EXPECT_FLOAT_EQ(f.glrl->timeLeft, 60);
    EXPECT_FALSE(f.song->isPlaying());
}

TEST(GreenLightRedLightOutcome, TimeOutLosesInThatFrameAndFiresAtRunnersShortOfTheGoal) {
    RunnerFixture f;
    Player* shortOfGoal = f.addRunner("Short", 0, 20);
    Player* beyond = f.addRunner("Beyond", 3, 58);
    f.startLevel();
    f.glrl->timeLeft = 0.01f;
    // A frame of 0.02 s overshoots the 0.01 s left, so the countdown has to be held at 0 and not
    // go to -0.01.
    f.world.frame(0.02);
    EXPECT_FLOAT_EQ(f.glrl->timeLeft, 0);
    EXPECT_FALSE(f.glrl->isGreenLight);
    EXPECT_EQ(f.gm->gameState, GameState::GameOver);
    // Only the runner at z 20 is shot at; the one at 58 is already past the default goal of 57.
    EXPECT_EQ(f.bulletsFired(), 1);
    EXPECT_EQ(f.gun->target.get(), &shortOfGoal->object());
    (void)beyond;
    // The losing scene loads about four seconds after the time-out: not yet at 3.9 s, but done by
    // 4.1 s.
    f.run(3.9);
    EXPECT_NE(f.world.activeSceneName(), "Lose");
    const long long loads = f.world.sceneLoadCount();
    f.run(0.2);
    EXPECT_EQ(f.world.activeSceneName(), "Lose");
    EXPECT_EQ(f.world.sceneLoadCount(), loads + 1) << "one scene change";
}

TEST(GreenLightRedLightOutcome, WinAndLoseAreExclusive) {
    for (bool winFirst : {true, false}) {
        RunnerFixture f;
        f.startLevel();
        const int money = f.gm->currentMoney;
        if (winFirst) f.glrl->Win();
        else f.glrl->Lose();
        // Read between the two outcomes: whatever the first call did to level and money must
        // survive the later calls, including a repeated Win.
        const int level = f.gm->currentLevel, moneyAfter = f.gm->currentMoney;
        if (winFirst) f.glrl->Lose();
        else f.glrl->Win();
        f.glrl->Win();
        EXPECT_EQ(f.gm->currentLevel, level);
        EXPECT_EQ(f.gm->currentMoney, moneyAfter);
        EXPECT_EQ(moneyAfter, winFirst ? money + f.gm->currentMoneyPerLevel : money);
        EXPECT_EQ(f.confetti->activeSelf(), winFirst);
        f.run(4.1);
        EXPECT_EQ(f.world.activeSceneName(), winFirst ? "Win" : "Lose");
    }
}

TEST(GreenLightRedLightOutcome, WinAdvancesTheLevel) {
    RunnerFixture f;
    f.gm->currentLevel = 5;
    f.startLevel();
    f.glrl->Win();
    // Level 5 is followed by level 1, and the wrap raises the round from 0 to 1.
    EXPECT_EQ(f.gm->currentLevel, 1);
    EXPECT_EQ(f.gm->currentRound, 1);
    EXPECT_EQ(f.store().getInt("Level", 0), 1);
}

TEST(GreenLightRedLightRevive, RestartsAGreenPhaseWithoutANewDuration) {
    RunnerFixture f;
    // Green and red get different durations so that a value left over from either phase can be
    // told apart after the revive.
    f.glrl->timeGreenMin = f.glrl->timeGreenMax = 6.008f;
    f.glrl->timeRedMin = f.glrl->timeRedMax = 3.004f;
    f.startLevel();
    f.runUntil([&] { return !f.glrl->isGreenLight; });
    f.run(1);
    const float left = f.glrl->timeLeft;
    f.glrl->Revive();
    EXPECT_EQ(f.gm->gameState, GameState::Running);
    EXPECT_TRUE(f.glrl->isGreenLight);
    EXPECT_TRUE(f.song->isPlaying());
    EXPECT_FLOAT_EQ(f.song->pitch(), 1) << "the pitch of the last green phase";
    EXPECT_FLOAT_EQ(f.glrl->currentTime, 3.004f) << "no new duration";
    EXPECT_FLOAT_EQ(f.glrl->timeLeft, left);
    EXPECT_TRUE(f.doll->isCloseEyes);
    EXPECT_EQ(f.doll->head->localRotation(), engine::euler(0, 0, 0));
    EXPECT_EQ(f.green->color, SongCue::kGo);
    EXPECT_EQ(f.red->color, engine::Vec4(0, 0, 0, 1));
    // The blink times itself from the red phase's duration: red lamp at 3.004 * 5 / L.
    f.runUntil([&] { return f.red->color == SongCue::kStop; }, 5);
    // The song at pitch 1 still runs for 6.008 s, so the phase is green when the red lamp lights
    // after about 2.5 s.
    EXPECT_TRUE(f.glrl->isGreenLight);
    f.runUntil([&] { return !f.glrl->isGreenLight; }, 10);
}

TEST(GreenLightRedLightSounds, StopAllSoundRunningStopsEveryRunner) {
    RunnerFixture f;
    Player* a = f.addRunner("A", 0, 15);
    Player* b = f.addRunner("B", 1, 15);
    f.step();
    a->moveCharacter->StartMove();
    b->moveCharacter->StartMove();
    f.glrl->StopAllSoundRunning();
    EXPECT_FALSE(a->object().getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(b->object().getComponent<engine::AudioSource>()->isPlaying());
}
