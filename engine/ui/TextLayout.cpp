/*
 * Turns UTF-8 text into positioned glyph rectangles with atlas coordinates. The text is decoded to
 * code points, each becomes a run with a pen position, and runs are grouped into lines as they
 * overflow the box. Only when all lines are known can the block be aligned and the quads placed.
 * If fetching glyphs changes the font generation, the whole pass is done once more.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace engine::ui {

void TextLayout::decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        size_t n;
        char32_t cp;
        if (c < 0x80) n = 0, cp = c;
        else if ((c >> 5) == 6) n = 1, cp = c & 0x1F;
        else if ((c >> 4) == 14) n = 2, cp = c & 0x0F;
        else if ((c >> 3) == 30) n = 3, cp = c & 0x07;
        else n = SIZE_MAX, cp = 0;
        // n counts the continuation bytes, so i + n is the last byte of the sequence and must lie
        // inside the string.
        bool ok = n != SIZE_MAX && i + n < s.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            const unsigned char d = (unsigned char)s[i + k];
            ok = (d >> 6) == 2;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a valid character right after a broken sequence is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
}

namespace {

struct Line {
    size_t begin, end;  // into the glyph runs
    float width;
};

struct Run {
    char32_t cp;
    Glyph g;
    float x;  // pen position within its line
};

}  // namespace

void TextLayout::layout(FontLibrary& fonts, const TextStyle& style, std::string_view utf8, Vec2 box,
                        TextLayoutResult& out) {
    // Kept per thread to reuse their memory between calls; each must be cleared before use.
    thread_local std::vector<char32_t> cps;
    thread_local std::vector<Run> runs;
    thread_local std::vector<Line> lines;
    decode(utf8, cps);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const unsigned long long generation = fonts.generation();
        out.glyphs.clear();
        out.advance = 0;
        out.missing = 0;
        runs.clear();
        lines.clear();
        const LineMetrics m = fonts.metrics(style.font, style.pixelSize);
        float pen = 0;
        size_t lineStart = 0;
        size_t lastSpace = SIZE_MAX;
        // Reads lineStart by reference, so a line has to be ended before lineStart moves on.
        auto endLine = [&](size_t end, float width) { lines.push_back({lineStart, end, width}); };
        for (char32_t cp : cps) {
            if (cp == '\r') continue;
            if (cp == '\n') {
                endLine(runs.size(), pen);
                lineStart = runs.size();
                pen = 0;
                lastSpace = SIZE_MAX;
                continue;
            }
            const Glyph g = fonts.glyph(style.font, cp, style.pixelSize);
            if (!g.found && cp != ' ') ++out.missing;
            out.advance += g.advance;
            // A space may hang over the edge, and a character wider than the box still gets a
            // line, since a line needs one run before it can break. The half pixel absorbs
            // rounding.
            if (style.wrap && box.x > 0 && pen + g.advance > box.x + 0.5f && runs.size() > lineStart && cp != ' ') {
                if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                    // Break at the last space: it ends the line, the word moves down.
                    endLine(lastSpace, runs[lastSpace].x);
                    // With the space at 40 and 10 wide, the shift is 50: a pen at 90 goes to 40,
                    // and the moved word starts at 0.
                    const float shift = runs[lastSpace].x + runs[lastSpace].g.advance;
                    lineStart = lastSpace + 1;
                    for (size_t i = lineStart; i < runs.size(); ++i) runs[i].x -= shift;
                    pen -= shift;
                } else {
                    endLine(runs.size(), pen);
                    lineStart = runs.size();
                    pen = 0;
                }
                lastSpace = SIZE_MAX;
            }
            if (cp == ' ') lastSpace = runs.size();
            runs.push_back({cp, g, pen});
            pen += g.advance;
        }
        // Runs even for empty text, so there is at least one line and lines.size() - 1 below
        // cannot wrap around.
        endLine(runs.size(), pen);

        // Trailing spaces do not count for alignment.
        for (auto& l : lines) {
            size_t e = l.end;
            while (e > l.begin && runs[e - 1].cp == ' ') --e;
            l.width = e > l.begin ? runs[e - 1].x + runs[e - 1].g.advance : 0;
        }
        const float lineHeight = m.lineHeight * style.lineSpacing;
        // Line spacing stretches only the steps between baselines, so a single line has the same
        // height at any spacing.
        const float blockH = m.ascender + m.descender + lineHeight * float(lines.size() - 1);
        float blockW = 0;
        for (auto& l : lines) blockW = std::max(blockW, l.width);
        const int a = int(style.alignment);
        const int col = a % 3, row = a / 3;
        // Height of the block's top edge, y up: a block of 100 in a box of 200 gets 200, 150 or
        // 100.
        const float top = row == 0 ? box.y : row == 1 ? (box.y + blockH) * 0.5f : blockH;
        const float aw = float(fonts.atlasWidth()), ah = float(fonts.atlasHeight());
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& l = lines[li];
            const float x0 = col == 0 ? 0 : col == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
            // Whole-pixel baselines and pen positions keep the glyph quads on the pixel grid.
            const float baseline = std::round(top - m.ascender - lineHeight * float(li));
            const float left = std::round(x0);
            for (size_t i = l.begin; i < l.end; ++i) {
                const Glyph& g = runs[i].g;
                if (g.width == 0 || g.height == 0) continue;
                PlacedGlyph p;
                p.min = {left + std::round(runs[i].x) + float(g.bearingX), baseline + float(g.bearingY - g.height)};
                p.max = p.min + Vec2{float(g.width), float(g.height)};
                // Atlas rows count from the top but v counts from the bottom, so the glyph's lower
                // edge gives the smaller v.
                p.uvMin = {float(g.atlasX) / aw, 1.0f - float(g.atlasY + g.height) / ah};
                p.uvMax = {float(g.atlasX + g.width) / aw, 1.0f - float(g.atlasY) / ah};
                out.glyphs.push_back(p);
            }
        }
        out.size = {blockW, blockH};
        out.lines = int(lines.size());
        out.generation = fonts.generation();
        if (out.generation == generation) return;
    }
}

}  // namespace engine::ui
