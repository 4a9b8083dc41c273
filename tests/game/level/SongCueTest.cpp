#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/SongCue.h"
#include "support/CueShots.h"

// The song bar shows red coming no later than the red lamp does, in every green
// phase of rounds 0 to 9 (the even ones on the first runner course, the odd
// ones on the second), as read off the drawn frames: the first frame of each
// phase whose lamp is red against the first whose bar has turned red. Frames
// are drawn small, from late in each song on, where the two turn.

using namespace testsupport;

namespace {

constexpr int kW = 180, kH = 320;

bool reddish(const Rgb &linear) {
  return linear.r > 0.25 && linear.r > 4 * linear.g && linear.r > 4 * linear.b;
}

} // namespace

// One round a case, so that the rounds run side by side.
class SongCueRound : public ::testing::TestWithParam<int> {};

TEST_P(SongCueRound, ShowsRedComingNoLaterThanTheLampInEveryGreenPhase) {
  REQUIRE_GL();
  int phases = 0;
  const int round = GetParam();
  {
    const int level = round % 2 == 0 ? 2 : 5;
    const std::string where =
        "Level_" + std::to_string(level) + " round " + std::to_string(round);
    RenderedGame g(level, round);
    ASSERT_TRUE(g.booted) << where;
    g.world.system<engine::Screen>().size = {kW, kH};
    g.display->setSize(kW, kH);
    g.world.system<engine::Input>().click("PlayButton");
    auto *lights = GreenLightRedLight::Instance.get();
    ASSERT_NE(lights, nullptr);
    int phase = -1;
    long long lampAt = -1, barAt = -1;
    const auto settle = [&] {
      if (phase >= 0) {
        EXPECT_GE(lampAt, 0)
            << where << ", green phase " << phase << ": the lamp turned red";
        EXPECT_GE(barAt, 0)
            << where << ", green phase " << phase << ": the bar turned red";
        EXPECT_LE(barAt, lampAt) << where << ", green phase " << phase;
        ++phases;
      }
    };
    bool wasGreen = false;
    while (GreenLightRedLight::PlayState() != GameState::GameOver &&
           g.world.clock.time < 200) {
      g.step();
      if (!GreenLightRedLight::Running())
        continue;
      const bool green = lights->isGreenLight;
      if (green && !wasGreen) {
        settle();
        ++phase;
        lampAt = barAt = -1;
      }
      wasGreen = green;
      if (!green && lampAt >= 0 && barAt >= 0)
        continue;
      const double elapsed = g.world.clock.time - lights->timeStart;
      if (green && elapsed < 0.8 * lights->currentTime)
        continue;
      if (!green && elapsed > 0.2)
        continue;
      auto &ui = g.world.system<engine::ui::UiSystem>();
      ui.layout();
      const engine::Image frame = g.draw();
      const long long n = g.world.clock.frameCount;
      const auto box = [&](const char *name) {
        return boxOf(*g.world.find(name)
                          ->getComponent<engine::ui::RectTransform>(),
                     kH)
            .grown(-2);
      };
      if (lampAt < 0 && reddish(meanLinear(frame, box("RedLamp"))))
        lampAt = n;
      if (barAt < 0 && reddish(meanLinear(frame, box("SongTrack"))))
        barAt = n;
    }
    if (lampAt >= 0 || barAt >= 0)
      settle();
  }
  EXPECT_GE(phases, 4) << "green phases looked at";
}

INSTANTIATE_TEST_SUITE_P(FirstTenRounds, SongCueRound, ::testing::Range(0, 10));
