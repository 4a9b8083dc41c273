/*
 * Boots levels 3 and 4 at three screen sizes, puts the name of each variant into the one title
 * label and measures where the glyphs fall. layTitle does the measuring: it sets the text, lays
 * out the UI and reads the glyph bounds back in pixels. The test then compares those bounds with
 * the label's box and allows two lines at most. The screen size is set before the layout, so that
 * the measured box belongs to that size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/scenarios/ShippedHeist.h"

// The mission titles of the shipped heist levels that show one, every variant's.
namespace {

using engine::Vec2;

// Where the title label's text lies, in pixels of its own box, after laying `text` out in it.
struct Laid {
    // The bounds start inside out, so the first glyph sets both corners. Without a glyph they stay
    // that way.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f}, box{0, 0};
    int lines = 0;
    float fontPixels = 0;
};

Laid layTitle(engine::World& world, engine::ui::Text& label, const std::string& text) {
    label.text = text;
    auto& ui = world.system<engine::ui::UiSystem>();
    ui.layout();
    Laid out;
    for (const engine::ui::UiNode& n : ui.nodes()) {
        // If no node belongs to the label, the empty result goes back with 0 lines and the
        // caller's ASSERT_GT stops the test.
        if (n.object != &label.object()) continue;
        const auto& laid = label.layout(ui.fonts(), n.canvasScale, n.rect.size());
        for (const auto& g : laid.glyphs) {
            out.lo = glm::min(out.lo, g.min);
            out.hi = glm::max(out.hi, g.max);
        }
        // Scaled to pixels so that it compares with the glyphs: 300 units at a canvasScale of 2
        // make 600.
        out.box = n.rect.size() * n.canvasScale;
        out.lines = laid.lines;
        out.fontPixels = label.fontSize * n.canvasScale;
    }
    return out;
}

}  // namespace

TEST(ShippedHeistTitles, EveryVariantsTitleFitsItsLabelOnPhonesAndTablets) {
    for (const Vec2 size : {Vec2{720, 1280}, Vec2{1080, 2520}, Vec2{1536, 2048}})
        for (int level : {3, 4}) {
            ShippedHeist f(level, 0);
            ASSERT_TRUE(f.booted && LevelManager::Instance && GUIManager::Instance && GUIManager::Instance->titleGame)
                << f.name();
            f.world.system<engine::Screen>().size = size;
            engine::ui::Text& label = *GUIManager::Instance->titleGame;
            const auto& variants = LevelManager::Instance->listCondition;
            for (size_t k = 0; k < variants.size(); ++k) {
                const std::string& title = variants[k].nameCondition;
                const Laid t = layTitle(f.world, label, title);
                const std::string where = "Level_" + std::to_string(level) + " variant " + std::to_string(k) + " at " +
                                          std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ": \"" +
                                          title + "\"";
                ASSERT_GT(t.lines, 0) << where << ": nothing laid out";
                // Glyphs may reach a little past the line's box (accents, descenders).
                const float slack = 0.2f * t.fontPixels;
                // Sideways one pixel of overhang is forgiven, up and down a fifth of the font
                // size: 8 px for a 40 px font.
                EXPECT_TRUE(t.lo.x >= -1 && t.hi.x <= t.box.x + 1 && t.lo.y >= -slack && t.hi.y <= t.box.y + slack)
                    << where << " spans [" << t.lo.x << "," << t.lo.y << " - " << t.hi.x << "," << t.hi.y
                    << "] px of its " << t.box.x << "x" << t.box.y << " px label";
                EXPECT_LE(t.lines, 2) << where;
            }
        }
}
