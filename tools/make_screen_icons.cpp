// Draws the result screens' pictures (the money diamond, the watch-an-ad and skip
// symbols, the shine behind the prize) and packs them into one sprite atlas:
//   usage: make_screen_icons OUT_BASE        (writes OUT_BASE.png and OUT_BASE.json)
//   make_screen_icons content/atlases/screens
// Shapes are signed distance fields, so edges are anti-aliased and every shape gets
// the same dark outline as the other icons of the game.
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

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kOutline = 5.0f;

struct V2 {
    float x, y;
};
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float len(V2 a) { return std::sqrt(dot(a, a)); }

struct Rgb {
    float r, g, b;
};
Rgb hex(unsigned v) { return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f}; }
const Rgb kInk = hex(0x1d1b2e);

// Distance to a shape, negative inside; pixels, y down.
using Sdf = std::function<float(V2)>;

Sdf segment(V2 a, V2 b, float r) {
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        const float t = std::clamp(dot(pa, ba) / dot(ba, ba), 0.f, 1.f);
        return len(pa - ba * t) - r;
    };
}
Sdf box(V2 c, V2 h, float r) {
    return [=](V2 p) {
        const V2 d = p - c;
        const V2 q{std::fabs(d.x) - h.x + r, std::fabs(d.y) - h.y + r};
        const V2 m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
        return len(m) + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}
Sdf polygon(std::vector<V2> v) {
    return [v](V2 p) {
        float d = dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const V2 e = v[j] - v[i], w = p - v[i];
            const V2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.f, 1.f);
            d = std::min(d, dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
Sdf unite(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
// A straight-alpha RGBA canvas that shapes are painted onto, back to front.
class Canvas {
public:
    explicit Canvas(int size) : size_(size), px_(size_t(size) * size * 4, 0.f) {}
    int size() const { return size_; }

    // Paints `shape`, with the game's dark outline when `outlined`.
    void fill(const Sdf& shape, Rgb c, bool outlined = false, float alpha = 1) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const float d = shape({x + 0.5f, y + 0.5f});
                if (outlined) blend(x, y, kInk, coverage(d - kOutline));
                blend(x, y, c, coverage(d) * alpha);
            }
    }
    // Paints with an alpha that the position decides (soft glows).
    void paint(const std::function<float(V2)>& alphaAt, Rgb c) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) blend(x, y, c, std::clamp(alphaAt({x + 0.5f, y + 0.5f}), 0.f, 1.f));
    }

    engine::Image image() const {
        engine::Image img;
        img.width = img.height = size_;
        img.pixels.resize(px_.size());
        for (size_t i = 0; i < px_.size(); ++i) img.pixels[i] = (unsigned char)std::lround(std::clamp(px_[i], 0.f, 1.f) * 255);
        return img;
    }

private:
    static float coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }
    void blend(int x, int y, Rgb c, float a) {
        if (a <= 0) return;
        float* p = &px_[(size_t(y) * size_ + x) * 4];
        const float outA = a + p[3] * (1 - a);
        auto mix = [&](float src, float dst) { return (src * a + dst * p[3] * (1 - a)) / outA; };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = outA;
    }
    int size_;
    std::vector<float> px_;
};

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
    k.paint(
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
    k.paint([c](V2 p) { return 0.6f - len(p - V2{c, c}) / c; }, hex(0xffffff));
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
        Canvas k(icon.size);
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
