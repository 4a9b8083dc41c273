#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameSettings.h"
#include "game/hand/TakeBurst.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerAI.h"
#include "support/CueShots.h"

// Nothing flashes more than three times in any second, whatever the settings: every
// moment that flashes is played while each frame is drawn, and each tile of an 8x8
// grid over the part of the screen where it flashes (so that runners running by are
// not taken for flashes) is watched for changes of brightness (a rise or a fall of its
// relative luminance by 0.1 or more, WCAG's flash threshold, built up over one or more
// frames). A flash is a rise and a fall; more than six changes in a second fail.
// Small frames: a tile is still larger than anything that blinks.

using namespace testsupport;

namespace {

constexpr int kGrid = 8;
constexpr int kW = 180, kH = 320;
constexpr int kFramesPerSecond = 60;
constexpr int kMaxChanges = 6;  // three flashes

struct Tile {
    double anchor = -1;  // luminance where the current change began
    int direction = 0;   // +1 rising, -1 falling, 0 none yet
    double extreme = 0;
    bool counted = false;  // the change under way has been counted
    std::deque<int> changes;  // frames at which a change reached the threshold
    int most = 0;
};

struct FlashWatch {
    Tile tiles[kGrid][kGrid];
    int frame = 0;
    PixelBox area{0, 0, kW, kH};

    void look(const engine::Image& img) {
        const int w = area.x1 - area.x0, h = area.y1 - area.y0;
        for (int ty = 0; ty < kGrid; ++ty)
            for (int tx = 0; tx < kGrid; ++tx) {
                const PixelBox b{area.x0 + tx * w / kGrid, area.y0 + ty * h / kGrid, area.x0 + (tx + 1) * w / kGrid,
                                 area.y0 + (ty + 1) * h / kGrid};
                const Rgb m = meanLinear(img, b);
                const double lum = 0.2126 * m.r + 0.7152 * m.g + 0.0722 * m.b;
                Tile& t = tiles[ty][tx];
                if (t.anchor < 0) {
                    t.anchor = t.extreme = lum;
                } else {
                    const int dir = lum > t.extreme ? 1 : lum < t.extreme ? -1 : 0;
                    // A turn back starts a new change from the furthest point reached; a
                    // steady rise or fall (a bar filling) is one change however far it goes.
                    if (dir != 0 && t.direction != 0 && dir != t.direction) {
                        t.anchor = t.extreme;
                        t.counted = false;
                    }
                    if (dir != 0) t.extreme = lum, t.direction = dir;
                    if (!t.counted && std::abs(t.extreme - t.anchor) >= 0.1) {
                        t.changes.push_back(frame);
                        t.counted = true;
                    }
                }
                while (!t.changes.empty() && frame - t.changes.front() >= kFramesPerSecond) t.changes.pop_front();
                t.most = std::max(t.most, int(t.changes.size()));
            }
        ++frame;
    }
    int most() const {
        int m = 0;
        for (const auto& row : tiles)
            for (const Tile& t : row) m = std::max(m, t.most);
        return m;
    }
};

struct Watched : RenderedGame {
    FlashWatch watch;
    explicit Watched(int level, int round = 0) : RenderedGame(level, round) {
        world.system<engine::Screen>().size = {kW, kH};
        display->setSize(kW, kH);
    }
    void frame() {
        step();
        watch.look(draw());
    }
    void frames(double seconds) {
        for (int i = 0; i < int(seconds * kFramesPerSecond); ++i) frame();
    }
    void press(const std::string& control) {
        world.system<engine::Input>().click(control);
        frame();
        frame();
    }
};

}  // namespace

// The lamps blink fastest in the shortest green phases, those of round 5 and later.
TEST(FlashLimit, TheLampsInTheShortestGreenPhases) {
    REQUIRE_GL();
    {
        const int level = 2;
        Watched g(level, 5);
        ASSERT_TRUE(g.booted);
        auto* lights = GreenLightRedLight::Instance.get();
        lights->timeGreenMax = lights->timeGreenMin;
        g.press("PlayButton");
        g.frames(2);  // the camera swings into play
        g.world.system<engine::ui::UiSystem>().layout();
        g.watch = {};
        g.watch.area = boxOf(*g.world.find("TopBar")->getComponent<engine::ui::RectTransform>(), kH);
        g.frames(7);  // a green phase and the red one after it, at least
        EXPECT_GT(g.watch.most(), 1) << "Level_" << level << ": the lamps were seen to change";
        EXPECT_LE(g.watch.most(), kMaxChanges) << "Level_" << level;
    }
}

// Takes as fast as anything could ask for them: each asks for its flash.
TEST(FlashLimit, TakeBurstsAskedForEveryFewFrames) {
    REQUIRE_GL();
    for (bool reduced : {false, true}) {
        Watched g(1);
        ASSERT_TRUE(g.booted);
        GameSettings::Of(g.world).SetReducedMotion(reduced);
        const engine::Camera* camera = engine::Camera::main(g.world);
        ASSERT_NE(camera, nullptr);
        const engine::Vec3 at = camera->object().position() + 3.0f * camera->object().forward();
        const engine::Vec3 c = camera->worldToScreenPoint(at);
        g.watch.area = PixelBox{int(c.x) - 60, kH - int(c.y) - 60, int(c.x) + 60, kH - int(c.y) + 60};
        for (int i = 0; i < 3 * kFramesPerSecond; ++i) {
            if (i % 6 == 0) TakeBurst(g.world, at);
            g.frame();
        }
        if (reduced) EXPECT_EQ(g.watch.most(), 0) << "reduced motion: no flash at all";
        else {
            EXPECT_GT(g.watch.most(), 0) << "the bursts are seen";
            EXPECT_LE(g.watch.most(), kMaxChanges);
        }
    }
}

TEST(FlashLimit, TheRevivedRunnersBlink) {
    REQUIRE_GL();
    Watched g(2);
    ASSERT_TRUE(g.booted);
    Player* yours = nullptr;
    for (Player* p : g.world.findComponents<Player>())
        if (!dynamic_cast<PlayerAI*>(p)) yours = p;
    ASSERT_NE(yours, nullptr);
    const engine::Camera* camera = engine::Camera::main(g.world);
    const engine::Vec3 c = camera->worldToScreenPoint(yours->object().position() + engine::Vec3(0, 1, 0));
    g.watch.area = PixelBox{int(c.x) - 30, kH - int(c.y) - 40, int(c.x) + 30, kH - int(c.y) + 40};
    yours->startSequence(yours->ReviveEffect());
    g.frames(2.5);
    EXPECT_LE(g.watch.most(), kMaxChanges);
}
