// Draws the game's flat icons (mission items, skin heads, hats) as 128x128 PNGs, one
// folder per atlas:   usage: make_icons OUT_DIR [SKIN_CATALOGUE.json]
//   OUT_DIR/items/<name>.png   OUT_DIR/skins/<name>.png   OUT_DIR/hats/<name>.png
//   OUT_DIR/ui/<name>.png (the display's button symbols)
//   OUT_DIR/icons/grabdash-<N>.png (the game's own icon, N from 16 to 512 pixels)
// Shapes come from the icon tools' drawing kit (anti-aliased, one dark outline). Skins named in the catalogue that have no drawing of their own
// get a head in colours derived from the name, so a new skin never lacks an icon.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "tools/IconCanvas.h"

namespace {

using namespace icons;

// Each picture is a function that lays shapes on a canvas from back to front, so a later fill
// covers an earlier one and the order of lines is part of the drawing. Coordinates are in a 128 by
// 128 space with y pointing down, whatever the pixel size of the output. The main function pairs
// names with drawing functions, gives each picture a fresh canvas and passes the result to write,
// which saves it under that name. Heads are different: one function draws them all from a style
// record, taken from a fixed table or worked out from the skin's name.
constexpr int kSize = 128;

// ---------------------------------------------------------------- mission items

void coin(Canvas& k) {
    const Rgb gold = hex(0xffc531), deep = hex(0xe39a12);
    // The two lower coins go first, so only their edges show below the big face drawn over them.
    k.fill(ellipse({58, 92}, 40, 16), deep, true);
    k.fill(ellipse({70, 76}, 40, 16), deep, true);
    k.fill(circle({64, 54}, 40), gold, true);
    k.fill(ring({64, 54}, 29, 3.5f), deep);
    k.fill(box({64, 54}, {6, 16}, 3), deep);
    k.fill(ellipse({50, 38}, 9, 5), hex(0xfff1b0), false, 0.9f);
}

void gold(Canvas& k) {
    const Rgb top = hex(0xffd84a), side = hex(0xe39a12);
    // The bar is drawn round its own centre, from 12 above to 14 below it. Centres at y 96 and 64
    // give bars spanning 84 to 110 and 52 to 78, which leaves a gap of 6 between the rows.
    auto bar = [&](float cx, float cy) {
        k.fill(polygon({{cx - 30, cy + 14}, {cx - 20, cy - 12}, {cx + 20, cy - 12}, {cx + 30, cy + 14}}), side, true);
        k.fill(polygon({{cx - 22, cy + 2}, {cx - 16, cy - 12}, {cx + 16, cy - 12}, {cx + 22, cy + 2}}), top);
    };
    bar(36, 96);
    bar(92, 96);
    bar(64, 64);
    k.fill(ellipse({56, 54}, 7, 3), hex(0xfff3b8), false, 0.9f);
}

void cash(Canvas& k) {
    const Rgb note = hex(0x6fd37a), deep = hex(0x3f9e55);
    k.fill(box({70, 72}, {46, 26}, 5, -14), deep, true);
    // A box turns about its own centre, so everything printed on this note must repeat its -6
    // degrees to stay square with it.
    k.fill(box({62, 62}, {46, 26}, 5, -6), note, true);
    k.fill(ring({62, 62}, 14, 3), deep);
    k.fill(box({62, 62}, {3, 9}, 1, -6), deep);
    // Taking the smaller box out of the larger leaves a thin frame 3 units wide, the note's
    // printed border.
    k.line(subtract(box({62, 62}, {40, 20}, 4, -6), box({62, 62}, {37, 17}, 3, -6)), deep, 0.7f);
}

void gem(Canvas& k) {
    const Rgb c = hex(0x31d6f5);
    const std::vector<V2> outline{{34, 30}, {94, 30}, {116, 54}, {64, 112}, {12, 54}};
    // The whole stone is filled with its rim first. The facets after it have no rim and reuse the
    // outline's corners, so they meet its edge without gaps.
    k.fill(polygon(outline), c, true);
    k.fill(polygon({{34, 30}, {94, 30}, {116, 54}, {12, 54}}), hex(0x8cefff));
    k.fill(polygon({{40, 54}, {88, 54}, {64, 112}}), hex(0x17a9d6));
    k.fill(polygon({{34, 30}, {52, 54}, {12, 54}}), hex(0xc9f8ff));
    for (const Sdf& s : {segment({12, 54}, {116, 54}, 1.5f), segment({40, 54}, {64, 112}, 1.5f),
                         segment({88, 54}, {64, 112}, 1.5f), segment({52, 54}, {64, 30}, 1.5f),
                         segment({76, 54}, {64, 30}, 1.5f)})
        k.line(s, kInk, 0.55f);
}

void bag(Canvas& k) {
    const Rgb sack = hex(0xb77a43);
    // Sack and neck are joined into one shape before filling, so the rim runs round both and not
    // across the join.
    k.fill(unite(circle({64, 78}, 38), polygon({{44, 48}, {84, 48}, {74, 30}, {54, 30}})), sack, true);
    k.fill(polygon({{46, 20}, {82, 20}, {72, 32}, {56, 32}}), sack, true);
    k.fill(box({64, 36}, {22, 5}, 4), hex(0xe5443a), true);
    k.fill(circle({64, 80}, 19), hex(0x3fbf62), true);
    // The dollar sign is built from strokes: five make the S on a grid from x 58 to 70 and y 72 to
    // 88, and the last is the upright through its middle. Its centre is the green disc's centre,
    // (64, 80), so the two must move together.
    k.fill(segment({58, 72}, {70, 72}, 3), hex(0xffffff));
    k.fill(segment({58, 72}, {58, 80}, 3), hex(0xffffff));
    k.fill(segment({58, 80}, {70, 80}, 3), hex(0xffffff));
    k.fill(segment({70, 80}, {70, 88}, 3), hex(0xffffff));
    k.fill(segment({58, 88}, {70, 88}, 3), hex(0xffffff));
    k.fill(segment({64, 66}, {64, 94}, 2), hex(0xffffff));
}

void phone(Canvas& k) {
    // The boxes all carry the same tilt of 8 degrees, which keeps screen and tiles parallel to the
    // body.
    k.fill(box({64, 64}, {30, 52}, 12, 8), hex(0x3a3f58), true);
    k.fill(box({64, 62}, {23, 40}, 4, 8), hex(0x47b4ff));
    k.fill(box({58, 48}, {10, 8}, 3, 8), hex(0xa6e0ff));
    k.fill(box({70, 76}, {10, 8}, 3, 8), hex(0x8bf0a0));
    k.fill(circle({79, 111}, 4), hex(0x8a90b0));
}

void watch(Canvas& k) {
    k.fill(box({64, 64}, {16, 58}, 8), hex(0x7a4b2a), true);
    k.fill(circle({64, 64}, 36), hex(0xd9dde8), true);
    k.fill(circle({64, 64}, 28), hex(0xffffff));
    // Twelve hour marks, 30 degrees apart. Step 0 points right, at three o'clock, and with y
    // pointing down step 3 lands at six o'clock. Each runs from 22 to 25 units from the centre,
    // inside the white dial's radius of 28.
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6;
        const V2 d{std::cos(a), std::sin(a)};
        k.line(segment(V2{64, 64} + d * 22, V2{64, 64} + d * 25, 1.6f), kInk);
    }
    k.line(segment({64, 64}, {64, 46}, 3), kInk);
    k.line(segment({64, 64}, {78, 70}, 3), hex(0xe5443a));
    k.fill(circle({64, 64}, 4), kInk);
    k.fill(box({64, 24}, {7, 4}, 2), hex(0xb7bccb), true);
}

void painting(Canvas& k) {
    k.fill(box({64, 64}, {54, 44}, 4), hex(0xe2a72b), true);
    k.fill(box({64, 64}, {42, 32}, 0), hex(0x8fd4ff));
    // The same box as the blue sky, used to clip the sun and hills. The left hill's circle reaches
    // down to y 152, but the picture ends at 96, so without the clip it would cover the frame.
    const Sdf inner = box({64, 64}, {42, 32}, 0);
    k.fill(intersect(circle({84, 52}, 9), inner), hex(0xfff07a));
    k.fill(intersect(circle({44, 110}, 42), inner), hex(0x4cc46a));
    k.fill(intersect(circle({96, 118}, 38), inner), hex(0x2f9e55));
    k.line(subtract(box({64, 64}, {48, 38}, 2), box({64, 64}, {42, 32}, 0)), hex(0xb57a12), 0.6f);
}

void key(Canvas& k) {
    const Rgb c = hex(0xffcf3a);
    // Bow, shaft and both bits become one shape, so a single rim follows the whole key. The parts
    // overlap on purpose: the shaft starts at x 44, inside the bow.
    const Sdf shape = unite(unite(ring({36, 64}, 18, 8), box({78, 64}, {34, 6}, 3)),
                            unite(box({100, 76}, {5, 10}, 2), box({84, 74}, {5, 8}, 2)));
    k.fill(shape, c, true);
    k.fill(ellipse({30, 52}, 6, 3), hex(0xfff3b8), false, 0.9f);
}

void crown(Canvas& k) {
    // The three upper tips carry the jewels drawn below, so moving a tip means moving its circle
    // too. This drawing serves both as a mission item and as a hat.
    const std::vector<V2> v{{14, 98}, {14, 40}, {40, 66}, {64, 26}, {88, 66}, {114, 40}, {114, 98}};
    k.fill(polygon(v), hex(0xffc531), true);
    k.fill(box({64, 92}, {50, 7}, 0), hex(0xe39a12));
    k.fill(circle({64, 26}, 8), hex(0xe5443a), true);
    k.fill(circle({14, 40}, 7), hex(0x31d6f5), true);
    k.fill(circle({114, 40}, 7), hex(0x31d6f5), true);
    k.fill(circle({64, 72}, 9), hex(0x3fbf62), true);
}

// ---------------------------------------------------------------- heads

struct HeadStyle {
    // Styles are filled in by position, here to kind, so changing the order of these fields means
    // changing every row of the table and the guard in main. With a mask on, this colour shows
    // only on the helmet's face plate.
    Rgb skin;
    Rgb mask;        // covers the face when `masked`
    bool masked = false;
    Rgb eyes{1, 1, 1};
    // Colour of whatever kind adds: shell, horns, visor, cape, cap, band or bandana. It is not
    // read when kind is None.
    Rgb feature{0, 0, 0};
    enum Feature { None, Helmet, Horns, Visor, Cape, Cap, Band, Bandana } kind = None;
};

void head(Canvas& k, const HeadStyle& s) {
    const V2 c{64, 68};
    // The cape must come before the face disc, which then hides its upper edge.
    if (s.kind == HeadStyle::Cape) k.fill(polygon({{20, 120}, {40, 70}, {88, 70}, {108, 120}}), s.feature, true);
    k.fill(circle(c, 44), s.masked ? s.mask : s.skin, true);
    if (s.kind == HeadStyle::Helmet) {
        // The shell is the face disc cut down to its part above y 66, so it follows the head's
        // curve exactly.
        k.fill(intersect(circle(c, 44), box({64, 40}, {50, 26})), s.feature);
        // The plate uses the skin colour. On a masked head it stands out against the mask; on a
        // bare one it blends into the face and only the shell is seen.
        k.fill(polygon({{36, 70}, {92, 70}, {84, 96}, {44, 96}}), s.skin);
    }
    if (s.kind == HeadStyle::Horns) {
        // The horns mirror each other about x 64: matching corners add up to 128, as 30 and 98 do.
        k.fill(polygon({{30, 40}, {16, 8}, {44, 30}}), s.feature, true);
        k.fill(polygon({{98, 40}, {112, 8}, {84, 30}}), s.feature, true);
        k.fill(intersect(circle(c, 44), box({64, 34}, {50, 14})), s.feature);
    }
    if (s.kind == HeadStyle::Band) k.fill(intersect(circle(c, 44), box({64, 58}, {50, 9})), s.feature);
    if (s.kind == HeadStyle::Cap) {
        // The cap's circle is larger than the head's, 46 against 44, and sits 8 higher, so it
        // stands out round the skull. The peak below is centred at x 80 and makes the cap face
        // right.
        k.fill(intersect(circle({64, 60}, 46), box({64, 30}, {50, 22})), s.feature, true);
        k.fill(box({80, 46}, {30, 5}, 4), shade(s.feature, 0.7f), true);
    }
    if (s.kind == HeadStyle::Bandana) {
        k.fill(intersect(circle({64, 60}, 46), box({64, 32}, {50, 18})), s.feature, true);
        k.fill(polygon({{104, 40}, {122, 30}, {118, 56}}), s.feature, true);
    }
    // A visor stands in for both eyes, so the style's eye colour is not used with it.
    if (s.kind == HeadStyle::Visor) {
        k.fill(box({64, 62}, {34, 10}, 8), s.feature, true);
    } else {
        if (s.kind == HeadStyle::Bandana) {
            // A bandana head wears a patch in place of the left eye. The strap is drawn before the
            // right eye, which then covers the part crossing it.
            k.fill(ellipse({48, 64}, 10, 9), kInk);
            k.line(segment({30, 44}, {100, 78}, 2), kInk);
        } else {
            // Masked eyes are flatter, 6 against 8, and get a rim but no pupils.
            k.fill(ellipse({48, 64}, 9, s.masked ? 6 : 8), s.eyes, s.masked);
        }
        k.fill(ellipse({80, 64}, 9, s.masked ? 6 : 8), s.eyes, s.masked);
        if (!s.masked) {
            // Both pupils sit 2 right and 1 down from the eye's centre, so the eyes look the same
            // way. The left one is left out where the patch is.
            if (s.kind != HeadStyle::Bandana) k.fill(circle({50, 65}, 4), kInk);
            k.fill(circle({82, 65}, 4), kInk);
        }
    }
    // The box removes the ring down to y 83, and the arc left below it is the smile. Masked heads
    // have no mouth.
    if (!s.masked) k.line(subtract(ring({64, 82}, 14, 2.5f), box({64, 74}, {20, 9})), kInk);
    // The shine comes last, so it lies over hats and helmets as well as skin.
    k.fill(ellipse({44, 42}, 10, 6), hex(0xffffff), false, 0.35f);
}

const std::map<std::string, HeadStyle>& headStyles() {
    // Built once, on the first call, and never changed afterwards, so references and iterators
    // into it stay good for the whole run. The keys must match the catalogue's names exactly,
    // since main looks skins up by them.
    static const std::map<std::string, HeadStyle> styles = [] {
        std::map<std::string, HeadStyle> m;
        m["Default"] = {hex(0xffcf9e), {}, false, {1, 1, 1}, hex(0x3d7bff), HeadStyle::Cap};
        m["Ironman"] = {hex(0xffd23f), hex(0xd62f2f), true, hex(0xbff6ff), hex(0xd62f2f), HeadStyle::Helmet};
        m["Deadpool"] = {hex(0xd62f2f), hex(0xd62f2f), true, hex(0xffffff), hex(0x1d1b2e), HeadStyle::None};
        m["Thanos"] = {hex(0x9b6ad6), {}, false, {1, 1, 1}, hex(0xf2b632), HeadStyle::Helmet};
        m["X_man"] = {hex(0xffcf9e), hex(0xf5d33a), false, {1, 1, 1}, hex(0x2f5fd6), HeadStyle::Horns};
        m["Ninja"] = {hex(0x2a2d3e), hex(0x2a2d3e), true, hex(0xffffff), hex(0xe5443a), HeadStyle::Band};
        m["Robo"] = {hex(0xb7c4d6), {}, false, {1, 1, 1}, hex(0x31d6f5), HeadStyle::Visor};
        m["Pirate"] = {hex(0xe8b48a), {}, false, {1, 1, 1}, hex(0xd62f2f), HeadStyle::Bandana};
        m["Zombie"] = {hex(0x9ccf6a), {}, false, hex(0xfff6a8), hex(0x5b3a86), HeadStyle::Band};
        m["Varnok"] = {hex(0x5fb8a8), {}, false, {1, 1, 1}, hex(0x1d1b2e), HeadStyle::Horns};
        m["Dado"] = {hex(0xffcf9e), {}, false, {1, 1, 1}, hex(0xff8a1f), HeadStyle::Cape};
        return m;
    }();
    return styles;
}

// A head for a skin without its own drawing: colours from the name, always the same.
HeadStyle styleFromName(const std::string& name) {
    // An FNV-1a hash, written out because std::hash may give other values with another library.
    // Unsigned arithmetic wraps on overflow, which the hash relies on.
    unsigned h = 2166136261u;
    // Reading bytes as unsigned keeps names with non-ASCII letters from hashing differently where
    // plain char is signed.
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // Turns a hue from 0 to 1 into a colour whose channels stay between 0.25 and 0.85, so it is
    // never black, white or grey. Hue 0 gives (0.85, 0.25, 0.25), a red, and one third gives the
    // matching green.
    auto hue = [](float t) {
        auto f = [t](float n) {
            const float k = std::fmod(n + t * 6, 6.f);
            return 0.85f - 0.6f * std::max(0.f, std::min({k, 4 - k, 1.f}));
        };
        return Rgb{f(5), f(3), f(1)};
    };
    HeadStyle s;
    s.skin = hex(0xffcf9e);
    // The name picks one of 360 hues, so two names can share a colour. For "a" the remainder is
    // 340, which gives about (0.85, 0.25, 0.45), a pink.
    s.feature = hue(float(h % 360) / 360.f);
    s.kind = HeadStyle::Cap;
    return s;
}

// ---------------------------------------------------------------- hats

void hatCap(Canvas& k) {
    k.fill(intersect(circle({64, 86}, 48), box({64, 62}, {56, 26})), hex(0x3d7bff), true);
    k.fill(box({92, 88}, {32, 7}, 5), hex(0x2954c7), true);
    k.fill(circle({64, 38}, 6), hex(0x2954c7), true);
}
void hatTop(Canvas& k) {
    k.fill(box({64, 100}, {56, 8}, 6), hex(0x2a2d3e), true);
    k.fill(box({64, 60}, {32, 40}, 4), hex(0x2a2d3e), true);
    k.fill(box({64, 86}, {32, 7}, 0), hex(0xe5443a));
}
void hatCowboy(Canvas& k) {
    k.fill(ellipse({64, 92}, 58, 14), hex(0xa5662f), true);
    k.fill(polygon({{34, 90}, {40, 42}, {64, 52}, {88, 42}, {94, 90}}), hex(0xc27c3c), true);
    k.fill(box({64, 82}, {30, 6}, 2), hex(0x5a3415));
}
void hatBeanie(Canvas& k) {
    k.fill(intersect(circle({64, 90}, 50), box({64, 66}, {54, 30})), hex(0x3fbf62), true);
    k.fill(box({64, 94}, {54, 10}, 6), hex(0x2f9e55), true);
    k.fill(circle({64, 34}, 12), hex(0xffffff), true);
}
void hatParty(Canvas& k) {
    k.fill(polygon({{26, 110}, {64, 14}, {102, 110}}), hex(0xff5fa8), true);
    // The stripes are tilted bars cut to the cone. The cone's corners are repeated in all three
    // fills and must stay the same, or the stripes would spill over its edge.
    k.fill(intersect(polygon({{26, 110}, {64, 14}, {102, 110}}), box({64, 76}, {60, 7}, 0, -12)), hex(0xffe14d));
    k.fill(intersect(polygon({{26, 110}, {64, 14}, {102, 110}}), box({64, 50}, {60, 6}, 0, -12)), hex(0x31d6f5));
    k.fill(circle({64, 16}, 10), hex(0xffe14d), true);
}
void hatHelmet(Canvas& k) {
    k.fill(intersect(circle({64, 92}, 52), box({64, 66}, {56, 28})), hex(0xf2b632), true);
    k.fill(box({64, 96}, {58, 8}, 5), hex(0xd9931a), true);
    k.fill(box({64, 56}, {6, 28}, 3), hex(0xd9931a));
}

// ---------------------------------------------------------------- HUD symbols (white, to tint)

void symGear(Canvas& k) {
    Sdf teeth = box({64, 64}, {8, 50}, 3);
    // Each bar passes through the centre and so makes two teeth; six bars, 30 degrees apart, make
    // twelve.
    for (int i = 1; i < 6; ++i) teeth = unite(teeth, box({64, 64}, {8, 50}, 3, 30.f * float(i)));
    // The hole is cut after the bars are joined on. Cut from the disc alone, it would be filled
    // again by the bars crossing the middle.
    k.fill(subtract(unite(circle({64, 64}, 36), teeth), circle({64, 64}, 15)), hex(0xffffff), true);
}
void symShop(Canvas& k) {
    const Sdf shirt = polygon({{40, 20}, {54, 26}, {74, 26}, {88, 20}, {118, 40}, {106, 62}, {94, 56},
                               {94, 112}, {34, 112}, {34, 56}, {22, 62}, {10, 40}});
    k.fill(shirt, hex(0xffffff), true);
    k.fill(intersect(shirt, ring({64, 22}, 12, 3)), hex(0xd0d4e4));
}
void symRetry(Canvas& k) {
    // The wedge cuts the ring open at the upper right. Its corners lie outside the canvas so that
    // it reaches past the ring's outer edge. The arrowhead is centred on y 30, the ring's top,
    // where the gap begins.
    const Sdf arc = subtract(ring({64, 68}, 38, 9), polygon({{64, 68}, {64, -10}, {140, -10}, {140, 40}}));
    k.fill(unite(arc, polygon({{60, 8}, {60, 52}, {92, 30}})), hex(0xffffff), true);
}
void symTick(Canvas& k) {
    k.fill(circle({64, 64}, 54), hex(0x3fcf62), true);
    k.fill(unite(segment({36, 66}, {56, 86}, 9), segment({56, 86}, {94, 44}, 9)), hex(0xffffff));
}
void symPlay(Canvas& k) { k.fill(polygon({{36, 18}, {36, 110}, {112, 64}}), hex(0xffffff), true); }
// A pointing finger for the first-level hints: the fingertip is the touch point.
void symFinger(Canvas& k) {
    const Sdf index = segment({58, 16}, {58, 70}, 11);
    const Sdf fist = box({70, 90}, {30, 26}, 14);
    const Sdf knuckles = unite(circle({80, 64}, 11), circle({96, 70}, 10));
    const Sdf thumb = segment({36, 76}, {50, 96}, 10);
    k.fill(unite(unite(index, fist), unite(knuckles, thumb)), hex(0xffffff), true);
}

// The runner lamps carry shapes as well as colours: a running figure for go, an open
// hand for stop. Drawn without a rim: the HUD tints them dark on the lit lamp.
void symRun(Canvas& k) {
    const float w = 9;
    Sdf body = unite(circle({80, 20}, 12), segment({74, 38}, {60, 72}, w + 1));
    // Each limb is two strokes that share a joint, such as the elbow at (90, 56), so a joint has
    // to be moved in both.
    body = unite(body, unite(segment({72, 42}, {90, 56}, w), segment({90, 56}, {104, 44}, w)));
    body = unite(body, unite(segment({70, 42}, {52, 54}, w), segment({52, 54}, {40, 44}, w)));
    body = unite(body, unite(segment({60, 72}, {82, 86}, w), segment({82, 86}, {78, 112}, w)));
    body = unite(body, unite(segment({60, 72}, {46, 94}, w), segment({46, 94}, {22, 98}, w)));
    k.fill(body, hex(0xffffff));
}
void symStop(Canvas& k) {
    Sdf hand = box({64, 84}, {28, 28}, 14);
    const float tips[4][2] = {{42, 28}, {56, 16}, {71, 14}, {86, 24}};
    // Fingers start at y 66, inside the palm, whose top is at 56, so their lower ends vanish in
    // the union.
    for (const auto& t : tips) hand = unite(hand, segment({t[0], 66}, {t[0], t[1]}, 7.5f));
    hand = unite(hand, segment({40, 92}, {18, 62}, 8));
    k.fill(hand, hex(0xffffff));
}
// The doll's song, for the song bar and the captions.
void symNote(Canvas& k) {
    Sdf note = unite(ellipse({40, 100}, 17, 13), ellipse({92, 88}, 17, 13));
    // The stems end at the centres of the note heads, y 100 and 88. The beam rises by the same 12
    // as the heads.
    note = unite(note, unite(box({55, 58}, {4.5f, 42}), box({107, 46}, {4.5f, 42})));
    note = unite(note, polygon({{51, 16}, {111, 4}, {111, 22}, {51, 34}}));
    k.fill(note, hex(0xffffff));
}

// ---------------------------------------------------------------- the game's own icon

// A rope thrown from a hand at the bottom catches a gem, on the game's violet.
void appIcon(Canvas& k) {
    k.fill(box({64, 64}, {60, 60}, 22), hex(0x5b3fd6));
    k.fill(box({64, 58}, {54, 52}, 18), hex(0x7457f0));
    // The rope runs from the fist to the gem, along the fist's own direction.
    const V2 dir{0.63f, -0.78f}, side{0.78f, 0.63f};
    const V2 fist{46, 86};
    // The rope is drawn twice, a wider dark stroke under a narrower pale one, which leaves a dark
    // edge on both sides. The gem then covers its upper end.
    k.fill(segment(fist, {84, 38}, 4.5f), kInk);
    k.fill(segment(fist, {84, 38}, 2.5f), hex(0xf3e6c8));
    const Rgb gemC = hex(0x31d6f5);
    k.fill(polygon({{72, 16}, {104, 16}, {116, 29}, {88, 60}, {60, 29}}), gemC, true);
    k.fill(polygon({{72, 16}, {104, 16}, {116, 29}, {60, 29}}), hex(0x8cefff));
    k.fill(polygon({{75, 29}, {101, 29}, {88, 60}}), hex(0x17a9d6));
    k.fill(ellipse({78, 22}, 6, 2.5f), hex(0xffffff), false, 0.8f);
    const Rgb skin = hex(0xffcf9e), skinDeep = hex(0xe9a970);
    // The angle of dir in degrees, as atan2(-0.78, 0.63) is about -51. Change one and the other
    // must follow.
    const float deg = -51;
    // The sleeve's front edge is 15 behind the fist's centre and the fist reaches back 16, so they
    // overlap by 1 and no gap shows.
    k.fill(box(fist - dir * 24, {9, 14}, 3, deg), hex(0xe5443a), true);
    k.fill(box(fist, {16, 14}, 7, deg), skin, true);
    k.fill(box(fist + side * 13 - dir * 2, {5, 9}, 4, deg), skin, true);
    for (float t : {-7.f, 0.f, 7.f}) k.line(segment(fist + side * t + dir * 6, fist + side * t + dir * 13, 1.6f), skinDeep);
}

// Reports a failure with the file's path and returns false, leaving the caller to carry on with
// the other pictures.
bool write(const Canvas& k, const std::filesystem::path& file) {
    if (!k.image().writePng(file.string())) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_icons OUT_DIR [SKIN_CATALOGUE.json]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    for (const char* d : {"items", "skins", "hats", "ui", "icons"}) fs::create_directories(out / d);

    bool ok = true;
    const std::pair<const char*, void (*)(Canvas&)> items[] = {
        {"Coin", coin}, {"Gold", gold}, {"Cash", cash}, {"Gem", gem}, {"Bag", bag}, {"Phone", phone}, {"Watch", watch},
        {"Painting", painting}, {"Key", key}, {"Crown", crown}};
    for (const auto& [name, draw] : items) {
        Canvas k(kSize, kSize);
        draw(k);
        // The write stands before the && so that it still runs once ok is false; the other way
        // round, one failure would skip every later file.
        ok = write(k, out / "items" / (std::string(name) + ".png")) && ok;
    }
    {
        // Guards are mission targets too: their icon is a guard's head.
        Canvas k(kSize, kSize);
        head(k, {hex(0xffcf9e), {}, false, {1, 1, 1}, hex(0x2d3b6b), HeadStyle::Cap});
        ok = write(k, out / "items" / "Guard.png") && ok;
    }

    std::vector<std::string> skins;
    // Skins with their own drawing are listed first, so they are made even without a catalogue.
    for (const auto& [name, style] : headStyles()) skins.push_back(name);
    if (argc == 3) {
        std::ifstream in(argv[2]);
        // With exceptions turned off, bad JSON comes back as a discarded value. A file that cannot
        // be opened reads as empty input and ends the same way.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        // The order of the tests matters: "data" is looked up only once the document is known to
        // hold it. The item icons are already on disk when this returns.
        if (j.is_discarded() || !j.contains("data") || !j["data"].is_array()) {
            std::fprintf(stderr, "make_icons: %s: expected a catalogue {\"data\": [...]}\n", argv[2]);
            return 2;
        }
        for (const auto& item : j["data"])
            if (item.contains("name") && item["name"].is_string()) {
                const std::string n = item["name"].get<std::string>();
                // Keeps each name once, so a catalogue entry for a built-in skin does not draw it
                // again.
                if (std::find(skins.begin(), skins.end(), n) == skins.end()) skins.push_back(n);
            }
    }
    for (const std::string& name : skins) {
        Canvas k(kSize, kSize);
        auto it = headStyles().find(name);
        // A name missing from the table gets a cap and a bare face in the fallback style.
        head(k, it != headStyles().end() ? it->second : styleFromName(name));
        ok = write(k, out / "skins" / (name + ".png")) && ok;
    }

    const std::pair<const char*, void (*)(Canvas&)> hats[] = {
        {"Cap", hatCap}, {"TopHat", hatTop}, {"Cowboy", hatCowboy},
        {"Beanie", hatBeanie}, {"PartyHat", hatParty}, {"Helmet", hatHelmet}, {"Crown", crown}};
    for (const auto& [name, draw] : hats) {
        Canvas k(kSize, kSize);
        draw(k);
        ok = write(k, out / "hats" / (std::string(name) + ".png")) && ok;
    }
    const std::pair<const char*, void (*)(Canvas&)> symbols[] = {
        {"Gear", symGear}, {"Shop", symShop}, {"Retry", symRetry}, {"Tick", symTick}, {"Play", symPlay},
        {"Finger", symFinger}, {"Run", symRun}, {"Stop", symStop}, {"Note", symNote}};
    for (const auto& [name, draw] : symbols) {
        Canvas k(kSize, kSize);
        draw(k);
        ok = write(k, out / "ui" / (std::string(name) + ".png")) && ok;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // The pixel size varies while the drawing space stays 128 units, so every icon is drawn
        // afresh and not scaled from another. At 16 pixels one pixel covers 8 units; at 512 one
        // unit covers 4 pixels.
        Canvas k(size, kSize);
        appIcon(k);
        ok = write(k, out / "icons" / ("grabdash-" + std::to_string(size) + ".png")) && ok;
    }
    // Exit code 1 means at least one picture could not be written, while 2 is kept for wrong
    // arguments or an unusable catalogue.
    return ok ? 0 : 1;
}
