/*
 * Boots a rendered game per test, drives it into one state and draws a frame, then changes the
 * state and draws another. The same part of the screen is compared in both frames by expectApart,
 * which hands the colour work to regionDifference. Regions come from interface rectangles through
 * rectBox, or from world points projected by the camera through around. Where a cue fills its box
 * only in part, differing builds a mask so that unchanged background does not dilute the means.
 * Frames are drawn before anything is measured, so each image must be taken while its state still
 * holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/heist/ItemUIState.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Mine.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerMarker.h"
#include "game/runner/SongCue.h"
#include "support/CueShots.h"

// Every cue that tells two states apart, rendered, compared as each colour vision sees
// it: the mean colours of the cue's own region in its two states are at least 20 apart
// (CIEDE2000) for normal vision, protanopia, deuteranopia, tritanopia and in grey.
// GRABDASH_SHOTS=DIR keeps each state's region as every vision sees it.

using namespace testsupport;

namespace {

constexpr double kApart = 20;

// The mask, when given, covers a whole frame and not just the region, as differing builds it.
// Failures are expectations, not assertions, so one run reports every vision that falls short.
void expectApart(const engine::Image& a, const PixelBox& ra, const engine::Image& b, const PixelBox& rb,
                 const std::string& cue, const std::vector<bool>* mask = nullptr) {
    std::string seen;
    for (Vision v : kVisions) {
        const double d = regionDifference(a, ra, b, rb, v, mask);
        EXPECT_GE(d, kApart) << cue << " in " << nameOf(v);
        // Rounded for reading only: a difference of 19.6 is listed as 20 here and still fails the
        // check above.
        seen += " " + nameOf(v) + " " + std::to_string(int(std::lround(d)));
    }
    if (std::getenv("GRABDASH_SHOTS")) std::printf("%s:%s\n", cue.c_str(), seen.c_str());
}

PixelBox rectBox(RenderedGame& g, const std::string& name) {
    const engine::Object* o = g.world.find(name);
    EXPECT_NE(o, nullptr) << name;
    // The expectation above has already failed the test; the empty box merely avoids following a
    // null pointer.
    if (!o) return {};
    return boxOf(*o->getComponent<engine::ui::RectTransform>(), 1280);
}

// The match is exact, so a colour part of the way between two states counts as unlit, and so does
// a missing lamp.
bool lit(const engine::Object* lamp, const engine::Vec4& colour) {
    return lamp && lamp->getComponent<engine::ui::Image>()->color == colour;
}

// Pixels that two frames draw differently: where something stands that the other lacks.
std::vector<bool> differing(const engine::Image& a, const engine::Image& b, const PixelBox& within) {
    // Sized to the whole frame and indexed row by row, so an entry refers to the same pixel in
    // either image. Both images must have the same size, since the limits below come from the
    // first.
    std::vector<bool> mask(size_t(a.width) * size_t(a.height), false);
    for (int y = std::max(0, within.y0); y < std::min(a.height, within.y1); ++y)
        for (int x = std::max(0, within.x0); x < std::min(a.width, within.x1); ++x) {
            const engine::Vec4 d = glm::abs(a.at(x, y) - b.at(x, y));
            // One channel is enough: a change of (0.02, 0.10, 0.01) is marked, while (0.07, 0.07,
            // 0.07) is not. Alpha is ignored.
            mask[size_t(y) * size_t(a.width) + size_t(x)] = std::max({d.x, d.y, d.z}) > 0.08f;
        }
    return mask;
}

size_t count(const std::vector<bool>& mask) { return size_t(std::count(mask.begin(), mask.end(), true)); }

// Screen box (pixels, y from the top) round world points.
PixelBox around(const engine::Camera& camera, const std::vector<engine::Vec3>& points, int pad) {
    // Starts inside out, so the first point united with it sets all four edges.
    PixelBox b{100000, 100000, -100000, -100000};
    for (const engine::Vec3& p : points) {
        const engine::Vec3 s = camera.worldToScreenPoint(p);
        // The camera counts y from the bottom and images count from the top: a point at y 1000
        // lands on row 280, in a box one pixel wide and high.
        b = unite(b, {int(s.x), 1280 - int(s.y), int(s.x) + 1, 1280 - int(s.y) + 1});
    }
    return b.grown(pad);
}

void press(RenderedGame& g, const std::string& control) {
    g.world.system<engine::Input>().click(control);
    g.step();
    g.step();
}

// Tests the condition before stepping, so a state already reached costs no frame. The limit is in
// seconds of the game's clock, not real time.
template <class F>
bool runUntil(RenderedGame& g, F done, double limit) {
    const double end = g.world.clock.time + limit;
    while (!done()) {
        if (g.world.clock.time > end) return false;
        g.step();
    }
    return true;
}

}  // namespace

TEST(CueVision, TheLampPanelAndTheSongBarTellGoFromStop) {
    REQUIRE_GL();
    RenderedGame g(2);
    ASSERT_TRUE(g.booted);
    press(g, "PlayButton");
    const engine::Object* green = g.world.find("GreenLamp");
    const engine::Object* red = g.world.find("RedLamp");
    ASSERT_TRUE(runUntil(g, [&] { return GreenLightRedLight::Running(); }, 5));
    g.step();
    ASSERT_TRUE(lit(green, SongCue::kGo));
    const engine::Image go = g.draw();
    const SongCue* cue = g.world.findComponent<SongCue>();
    ASSERT_NE(cue, nullptr);
    // Late in the song, the moment before the bar turns, is where it is hardest to tell.
    ASSERT_TRUE(runUntil(g, [&] { return cue->Progress() >= 0.78f; }, 10));
    // If the bar had already turned, the late frame would show the stop state and the comparison
    // below would set it against itself.
    ASSERT_FALSE(cue->ShowsStop());
    const engine::Image late = g.draw();
    ASSERT_TRUE(runUntil(g, [&] { return lit(red, SongCue::kStop); }, 10));
    const engine::Image stop = g.draw();

    // Measured once, after the last frame, and applied to all three images, which relies on the
    // panel staying where it is.
    const PixelBox greenLamp = rectBox(g, "GreenLamp"), redLamp = rectBox(g, "RedLamp");
    const PixelBox panel = rectBox(g, "TopBar"), song = rectBox(g, "SongTrack");
    // Each lamp against itself unlit, the lit lamps against each other (which one is
    // lit must not be the only tell), and the song bar, early and late in the song.
    expectApart(go, greenLamp, stop, greenLamp, "the go lamp lit and unlit");
    expectApart(stop, redLamp, go, redLamp, "the stop lamp lit and unlit");
    expectApart(go, greenLamp, stop, redLamp, "the lit go lamp against the lit stop lamp");
    expectApart(go, song, stop, song, "the song bar singing and at red");
    expectApart(late, song, stop, song, "the song bar late in the song and at red");
    keepShots(go, panel.grown(4), "lamps-go");
    keepShots(stop, panel.grown(4), "lamps-stop");
    keepShots(go, song.grown(4), "songbar-go");
    keepShots(late, song.grown(4), "songbar-late");
    keepShots(stop, song.grown(4), "songbar-stop");
}

TEST(CueVision, ATargetSlotTellsOpenFromTicked) {
    REQUIRE_GL();
    // The first heist level whose variant lists its targets.
    std::unique_ptr<RenderedGame> shown;
    for (int round = 0; round < 3 && !(shown && shown->world.find("Slot0")); ++round)
        for (int level : {1, 3, 4}) {
            // Destroys the previous game first; assignment alone would construct the new one while
            // the old was still alive.
            shown.reset();
            shown = std::make_unique<RenderedGame>(level, round);
            ASSERT_TRUE(shown->booted);
            if (shown->world.find("Slot0")) break;
        }
    RenderedGame& g = *shown;
    engine::Object* slotObject = g.world.find("Slot0");
    ASSERT_NE(slotObject, nullptr) << "a target panel";
    auto* slot = slotObject->getComponent<ItemUIState>();
    ASSERT_NE(slot, nullptr);
    g.step();
    const engine::Image open = g.draw();
    slot->SetDone(0);
    g.step();
    const engine::Image ticked = g.draw();
    PixelBox region = rectBox(g, "Slot0");
    // The tick may reach outside its slot, so both frames are compared over the two rectangles
    // together.
    if (slot->checkedObject) region = unite(region, boxOf(*slot->checkedObject->getComponent<engine::ui::RectTransform>(), 1280));
    expectApart(open, region, ticked, region, "the target slot open and ticked");
    keepShots(open, region.grown(6), "slot-open");
    keepShots(ticked, region.grown(6), "slot-ticked");
}

TEST(CueVision, AMineStandsOutFromTheGround) {
    REQUIRE_GL();
    RenderedGame g(2, 1);  // odd rounds lay mines
    ASSERT_TRUE(g.booted);
    press(g, "PlayButton");
    ASSERT_TRUE(runUntil(g, [&] { return GreenLightRedLight::Running(); }, 5));
    const engine::Camera* camera = engine::Camera::main(g.world);
    ASSERT_NE(camera, nullptr);
    // The nearest mine in view.
    engine::Object* mine = nullptr;
    for (auto* m : g.world.findComponents<Mine>()) {
        const engine::Vec3 s = camera->worldToScreenPoint(m->object().position());
        // Skips mines behind the camera or near the frame's edges. Here y still counts from the
        // bottom, so 200 to 900 means rows 1080 up to 380.
        if (s.z <= 0 || s.x < 40 || s.x > 680 || s.y < 200 || s.y > 900) continue;
        if (!mine || s.z < camera->worldToScreenPoint(mine->position()).z) mine = &m->object();
    }
    ASSERT_NE(mine, nullptr) << "a mine in view";
    g.step();
    const engine::Image with = g.draw();
    // No step comes between the two draws, so nothing else moves and the mask holds only what the
    // mine changes.
    mine->setActive(false);
    const engine::Image without = g.draw();
    mine->setActive(true);
    const engine::Vec3 p = mine->position();
    const PixelBox near = around(*camera, {p + engine::Vec3(-1, 0, -1), p + engine::Vec3(1, 0.6f, 1)}, 4);
    const std::vector<bool> drawn = differing(with, without, near);
    // Guards the comparison: a mask with hardly any pixels would give means that say nothing about
    // the mine.
    ASSERT_GT(count(drawn), 30u) << "the mine covers some pixels";
    expectApart(with, near, without, near, "a mine against the ground", &drawn);
    keepShots(with, near.grown(20), "mine");
    keepShots(without, near.grown(20), "mine-ground");
}

TEST(CueVision, YourRunnerStandsOutFromARival) {
    REQUIRE_GL();
    RenderedGame g(2);
    ASSERT_TRUE(g.booted);
    g.step();
    RunnerMarker* marker = nullptr;
    // Keeps the last marker found; with none, the pointer stays null and the next assertion stops
    // the test.
    for (auto* m : g.world.findComponents<RunnerMarker>()) marker = m;
    ASSERT_TRUE(marker && marker->ring() && marker->arrow());
    const engine::Camera* camera = engine::Camera::main(g.world);
    const engine::Image yours = g.draw();
    // A rival is a runner without the marker: the same runner, unmarked.
    marker->ring()->setActive(false);
    marker->arrow()->setActive(false);
    const engine::Image rival = g.draw();
    marker->ring()->setActive(true);
    marker->arrow()->setActive(true);
    const engine::Vec3 p = marker->object().position();
    // The top follows the arrow's own height plus a margin, so that the box takes in both the ring
    // at the feet and the arrow overhead.
    const PixelBox runner = around(*camera, {p + engine::Vec3(-0.8f, 0, -0.8f), p + engine::Vec3(0.8f, marker->arrowHeight + 0.6f, 0.8f)}, 4);
    const std::vector<bool> drawn = differing(yours, rival, runner);
    ASSERT_GT(count(drawn), 100u) << "the marker covers some pixels";
    expectApart(yours, runner, rival, runner, "your runner's marker against a rival", &drawn);
    keepShots(yours, runner.grown(10), "runner-yours");
    keepShots(rival, runner.grown(10), "runner-rival");
}
