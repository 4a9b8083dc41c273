#pragma once
// The drawing kit of the icon tools: shapes as signed distance fields, so every edge is
// anti-aliased and every shape can get the same dark outline, painted onto a canvas.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/Image.h"

namespace icons {

constexpr float kPi = 3.14159265f;
constexpr float kOutline = 5.0f;

struct V2 {
    float x, y;
};
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float len(V2 a) { return std::sqrt(dot(a, a)); }

struct Rgb {
    float r, g, b;
};
inline Rgb hex(unsigned v) {
    return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f};
}
inline Rgb shade(Rgb c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f)};
}
// The outline colour every icon of the game shares.
inline const Rgb kInk = hex(0x1d1b2e);

// Distance from p to a shape, negative inside. Coordinates in grid units, y down.
using Sdf = std::function<float(V2)>;

inline Sdf circle(V2 c, float r) {
    return [=](V2 p) { return len(p - c) - r; };
}
inline Sdf ellipse(V2 c, float rx, float ry) {
    // Good enough near the edge for icon sizes.
    return [=](V2 p) {
        const V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        return (len(q) - 1.0f) * std::min(rx, ry);
    };
}
// A box centred at c with half sizes h, corner radius r, turned by `deg`.
inline Sdf box(V2 c, V2 h, float r = 0, float deg = 0) {
    const float a = deg * kPi / 180.f, cs = std::cos(a), sn = std::sin(a);
    return [=](V2 p) {
        V2 d = p - c;
        d = {d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
        const V2 q{std::fabs(d.x) - h.x + r, std::fabs(d.y) - h.y + r};
        const V2 m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
        return len(m) + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}
// A thick line from a to b.
inline Sdf segment(V2 a, V2 b, float r) {
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        const float t = std::clamp(dot(pa, ba) / dot(ba, ba), 0.f, 1.f);
        return len(pa - ba * t) - r;
    };
}
inline Sdf polygon(std::vector<V2> v) {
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
inline Sdf ring(V2 c, float r, float w) {
    return [=](V2 p) { return std::fabs(len(p - c) - r) - w; };
}
inline Sdf unite(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
inline Sdf subtract(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
inline Sdf intersect(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), b(p)); };
}

// A square RGBA canvas that shapes are painted onto, back to front. Drawings are made on
// a grid of `grid` units a side; a canvas of another size in pixels scales them.
class Canvas {
public:
    Canvas(int size, float grid) : size_(size), scale_(float(size) / grid), px_(size_t(size) * size * 4, 0.f) {}
    int size() const { return size_; }

    // Paints a shape; with `outlined` a dark rim goes round it first.
    void fill(const Sdf& s, Rgb c, bool outlined = false, float alpha = 1) {
        if (outlined) paint(s, kInk, 1, kOutline);
        paint(s, c, alpha, 0);
    }
    void line(const Sdf& s, Rgb c, float alpha = 1) { paint(s, c, alpha, 0); }
    // Paints with an alpha that the position decides (soft glows).
    void glow(const std::function<float(V2)>& alphaAt, Rgb c) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
                over(x, y, c, std::clamp(alphaAt({(float(x) + 0.5f) / scale_, (float(y) + 0.5f) / scale_}), 0.f, 1.f));
    }

    engine::Image image() const {
        engine::Image img;
        img.width = img.height = size_;
        img.channels = 4;
        img.pixels.resize(px_.size());
        for (size_t i = 0; i < px_.size(); i += 4) {
            const float a = px_[i + 3];
            for (int k = 0; k < 3; ++k)
                img.pixels[i + k] = (unsigned char)std::lround(std::clamp(a > 0 ? px_[i + k] / a : 0.f, 0.f, 1.f) * 255);
            img.pixels[i + 3] = (unsigned char)std::lround(std::clamp(a, 0.f, 1.f) * 255);
        }
        return img;
    }

private:
    // Coverage from the distance over one pixel; distances come back in grid units.
    void paint(const Sdf& s, Rgb c, float alpha, float grow) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const float d = (s({(float(x) + 0.5f) / scale_, (float(y) + 0.5f) / scale_}) - grow) * scale_;
                over(x, y, c, std::clamp(0.5f - d, 0.f, 1.f) * alpha);
            }
    }
    // Premultiplied "over".
    void over(int x, int y, Rgb c, float cov) {
        if (cov <= 0) return;
        float* p = &px_[(size_t(y) * size_t(size_) + size_t(x)) * 4];
        p[0] = c.r * cov + p[0] * (1 - cov);
        p[1] = c.g * cov + p[1] * (1 - cov);
        p[2] = c.b * cov + p[2] * (1 - cov);
        p[3] = cov + p[3] * (1 - cov);
    }
    int size_;
    float scale_;
    std::vector<float> px_;
};

}  // namespace icons
