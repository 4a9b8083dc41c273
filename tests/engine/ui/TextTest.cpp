/*
 * Checks text layout against the fonts in the default content folder: which glyphs are found,
 * where alignment and wrapping put them in a box, and how raw bytes become code points. Bounds are
 * loose where they depend on the font's own metrics and exact for counts and decoding.
 */
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using namespace engine::ui;

TEST(TextLayout, LatinAndCjkGlyphsAreFoundAndAdvance) {
    FontLibrary fonts(Content::defaultRoot() / "fonts");
    ASSERT_TRUE(fonts.available());
    struct Case {
        const char* text;
        int glyphs;
    };
    // Spaces advance the line but yield no glyph, so the eight characters of "Level 12" give 7.
    const Case cases[] = {{"Level 12", 7}, {"关卡 7", 3}, {"关卡", 2}};
    for (const Case& c : cases) {
        TextStyle style;
        style.pixelSize = 40;
        TextLayoutResult r;
        TextLayout::layout(fonts, style, c.text, {600, 100}, r);
        EXPECT_EQ(r.missing, 0) << c.text;
        EXPECT_EQ(int(r.glyphs.size()), c.glyphs) << c.text;
        EXPECT_GT(r.advance, 0) << c.text;
        for (const auto& g : r.glyphs) EXPECT_GT(g.max.x - g.min.x, 0) << c.text;
    }
    // Each ideograph is about one em wide.
    TextStyle style;
    style.pixelSize = 40;
    TextLayoutResult r;
    TextLayout::layout(fonts, style, "关", {600, 100}, r);
    EXPECT_NEAR(r.advance, 40, 4);
}

TEST(TextLayout, AlignmentPlacesTheBlockAndWrappingBreaksAtSpaces) {
    FontLibrary fonts(Content::defaultRoot() / "fonts");
    TextStyle style;
    style.pixelSize = 30;
    TextLayoutResult left, right, wrapped;
    style.alignment = TextAnchor::UpperLeft;
    TextLayout::layout(fonts, style, "Shop", {400, 200}, left);
    style.alignment = TextAnchor::LowerRight;
    TextLayout::layout(fonts, style, "Shop", {400, 200}, right);
    ASSERT_FALSE(left.glyphs.empty());
    EXPECT_LT(left.glyphs.front().min.x, 10);
    // The box's y grows upwards, so upper text lies near 200 and lower text near 0.
    EXPECT_GT(left.glyphs.front().max.y, 170);
    EXPECT_GT(right.glyphs.back().max.x, 380);
    EXPECT_LT(right.glyphs.back().min.y, 30);
    style.alignment = TextAnchor::MiddleCenter;
    TextLayout::layout(fonts, style, "Watch an ad to double", {200, 400}, wrapped);
    EXPECT_GE(wrapped.lines, 2);
    for (const auto& g : wrapped.glyphs) EXPECT_LE(g.max.x, 201) << "stays in the box";
    // The result object is used again, so layout has to start its line count afresh instead of
    // adding to the old one.
    TextLayout::layout(fonts, style, "a\nb", {200, 400}, wrapped);
    EXPECT_EQ(wrapped.lines, 2);
}

TEST(TextLayout, BadUtf8BecomesReplacementCharacters) {
    std::vector<char32_t> out;
    // E5 85 B3 decodes to U+5173. FF can never occur in UTF-8, and the last E5 starts a three-byte
    // sequence that the text cuts short, so each of them gives one U+FFFD.
    TextLayout::decode("a\xE5\x85\xB3\xFF\xE5", out);
    EXPECT_EQ(out, (std::vector<char32_t>{'a', 0x5173, 0xFFFD, 0xFFFD}));
}
