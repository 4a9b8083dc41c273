// Draws the result screens' pictures (the money diamond, the watch-an-ad and skip
// symbols, the shine behind the prize) and packs them into one sprite atlas:
//   usage: make_screen_icons OUT_BASE        (writes OUT_BASE.png and OUT_BASE.json)
//   make_screen_icons content/atlases/screens
// Shapes come from the icon tools' drawing kit, with the same dark outline as the other
// icons of the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/AtlasPacker.h"
#include "tools/IconCanvas.h"

namespace {

using namespace icons;

// The money of the game: a cut diamond, crown above, pavilion below, with a glint.
void diamond(Canvas& k) {
    const std::vector<V2> outline{{36, 26}, {92, 26}, {118, 52}, {64, 114}, {10, 52}};
    k.fill(polygon(outline), hex(0x3d8bff), true);
    k.fill(polygon({{36, 26}, {92, 26}, {118, 52}, {10, 52}}), hex(0x8fd0ff));
    k.fill(polygon({{36, 26}, {64, 26}, {50, 52}, {10, 52}}), hex(0xc8ecff));
    k.fill(polygon({{64, 26}, {92, 26}, {78, 52}, {50, 52}}), hex(0xa9ddff));
    k.fill(polygon({{10, 52}, {50, 52}, {64, 114}}), hex(0x5aa6ff));
    k.fill(polygon({{78, 52}, {118, 52}, {64, 114}}), hex(0x2667e0));
    const Rgb edge = hex(0x1f4fb3);
    for (const Sdf& s : {segment({10, 52}, {118, 52}, 1.5f), segment({50, 52}, {64, 114}, 1.5f),
                         segment({78, 52}, {64, 114}, 1.5f), segment({50, 52}, {64, 26}, 1.5f),
                         segment({78, 52}, {64, 26}, 1.5f)})
        k.fill(s, edge, false, 0.6f);
    // A four-point glint on the crown.
    const V2 g{40, 38};
    k.fill(polygon({{g.x, g.y - 12}, {g.x + 3, g.y - 3}, {g.x + 12, g.y}, {g.x + 3, g.y + 3}, {g.x, g.y + 12},
                    {g.x - 3, g.y + 3}, {g.x - 12, g.y}, {g.x - 3, g.y - 3}}),
           hex(0xffffff));
}

// "Watch an advertisement": a screen with a play triangle.
void video(Canvas& k) {
    k.fill(box({64, 66}, {50, 38}, 14), hex(0xffffff), true);
    k.fill(polygon({{52, 46}, {88, 66}, {52, 86}}), hex(0x2fb85a));
}

// "Skip the level": two chevrons forward.
void skip(Canvas& k) {
    const Rgb c = hex(0xffffff);
    for (float x : {30.f, 66.f}) {
        k.fill(unite(segment({x, 34}, {x + 30, 64}, 10), segment({x + 30, 64}, {x, 94}, 10)), c, true);
    }
    for (float x : {30.f, 66.f}) k.fill(unite(segment({x, 34}, {x + 30, 64}, 10), segment({x + 30, 64}, {x, 94}, 10)), c);
}

// The shine behind the prize: soft rays fading out from the centre.
void rays(Canvas& k) {
    const float c = k.size() / 2.f;
    k.glow(
        [c](V2 p) {
            const V2 d{p.x - c, p.y - c};
            const float r = len(d) / c;
            if (r > 1) return 0.f;
            const float a = std::atan2(d.y, d.x);
            const float ray = 0.5f + 0.5f * std::cos(a * 12);
            const float beam = std::clamp((ray - 0.35f) * 3.f, 0.f, 1.f);
            const float fade = (1 - r) * (1 - r);
            return beam * fade * 0.9f + std::max(0.f, 0.55f - r) * 0.8f;
        },
        hex(0xfff3b0));
}

// A small four-point star to sprinkle around the prize.
void sparkle(Canvas& k) {
    const float c = k.size() / 2.f, r = c - 2, w = c * 0.22f;
    k.fill(polygon({{c, c - r}, {c + w, c - w}, {c + r, c}, {c + w, c + w}, {c, c + r}, {c - w, c + w}, {c - r, c},
                    {c - w, c - w}}),
           hex(0xffffff));
    k.glow([c](V2 p) { return 0.6f - len(p - V2{c, c}) / c; }, hex(0xffffff));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: make_screen_icons OUT_BASE\n  writes OUT_BASE.png and OUT_BASE.json\n");
        return argc == 2 ? 0 : 2;
    }
    struct Icon {
        const char* name;
        int size;
        void (*draw)(Canvas&);
    };
    const Icon icons[] = {{"Diamond", 128, diamond}, {"Video", 128, video}, {"Skip", 128, skip},
                          {"Rays", 256, rays},       {"Sparkle", 64, sparkle}};
    std::vector<engine::ui::AtlasPacker::Input> inputs;
    for (const Icon& icon : icons) {
        Canvas k(icon.size, float(icon.size));
        icon.draw(k);
        inputs.push_back({icon.name, k.image()});
    }
    const std::string base = argv[1];
    const std::string pageName = base.substr(base.find_last_of('/') + 1) + ".png";
    try {
        auto r = engine::ui::AtlasPacker::pack(std::move(inputs), pageName);
        if (!r.page.writePng(base + ".png")) throw std::runtime_error("cannot write " + base + ".png");
        std::ofstream index(base + ".json", std::ios::binary | std::ios::trunc);
        index << r.index.dump(1) << "\n";
        if (!index) throw std::runtime_error("cannot write " + base + ".json");
        std::printf("make_screen_icons: %zu sprites on a %dx%d page\n", r.index["sprites"].size(), r.page.width,
                    r.page.height);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_screen_icons: %s\n", e.what());
        return 2;
    }
}
