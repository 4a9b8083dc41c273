/*
 * Checks the remaining-time label, first its text and then the ticking sound of the last fifteen
 * seconds. The second test writes timeLeft directly to jump to the moments that matter.
 */
#include <gtest/gtest.h>

#include "tests/game/runner/RunnerFixture.h"

TEST(TimeLabelText, MinutesAndSecondsWithTwoDigitsAtLeast) {
    struct Case {
        float t;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.999 stays 00:59. Minutes are not wrapped into hours, so
    // 6000 s reads 100:00.
    const Case cases[] = {{75.3f, "01:15"}, {9.99f, "00:09"}, {0, "00:00"}, {3599.5f, "59:59"},
                          {6000, "100:00"}, {60, "01:00"}, {59.999f, "00:59"}};
    for (const Case& c : cases) EXPECT_EQ(TimeLabel::Format(c.t), c.text) << c.t << " s";
}

TEST(TimeLabelTick, StartsAtFifteenStopsWithTheGameAndStaysQuietAfterARevive) {
    RunnerFixture f;
    engine::Object& o = f.world.createObject("Time");
    auto* label = o.addComponent<TimeLabel>();
    label->label = o.addComponent<engine::ui::Text>();
    label->ticktak = o.addComponent<engine::AudioSource>();
    label->ticktak->setClip(songClip());
    label->ticktak->setLoop(true);
    f.startLevel();
    // After 0.3 s about 15.2 is left and there is no tick; after 0.6 s it is 14.9, below the mark.
    f.glrl->timeLeft = 15.5f;
    f.run(0.3);
    EXPECT_FALSE(label->isTictak);
    f.run(0.3);
    EXPECT_TRUE(label->isTictak);
    EXPECT_TRUE(label->ticktak->isPlaying());
    EXPECT_EQ(label->label->text, "00:14");
    f.glrl->timeLeft = 10;
    f.glrl->Lose();  // the runner died
    f.step();
    EXPECT_FALSE(label->ticktak->isPlaying());
    EXPECT_TRUE(label->isTictak);
    f.glrl->Revive();
    f.run(1);
    EXPECT_FALSE(label->ticktak->isPlaying()) << "no new tick after a revive";
    f.glrl->timeLeft = 0.01f;
    f.run(0.1);
    EXPECT_FALSE(label->isTictak) << "cleared once the time is up";
    EXPECT_EQ(label->label->text, "00:00");
}
