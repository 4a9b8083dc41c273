#pragma once
// Colour science for tests that look at rendered pixels the way players see them:
// sRGB and linear light, CIELAB (D65), the CIEDE2000 difference, WCAG relative luminance
// and contrast, and simulated colour vision: the protanopia, deuteranopia and
// tritanopia of Machado, Oliveira and Fernandes (2009) at full severity, applied in
// linear RGB, and greyscale (luminance only).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace testsupport {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
struct Lab {
    double L = 0, a = 0, b = 0;
};

inline double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double toSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
inline Rgb linearOf(const Rgb& srgb) { return {toLinear(srgb.r), toLinear(srgb.g), toLinear(srgb.b)}; }

// WCAG 2.1: relative luminance of an sRGB colour, and the contrast ratio of two.
inline double luminance(const Rgb& srgb) {
    const Rgb l = linearOf(srgb);
    return 0.2126 * l.r + 0.7152 * l.g + 0.0722 * l.b;
}
inline double contrastRatio(double lum1, double lum2) {
    return (std::max(lum1, lum2) + 0.05) / (std::min(lum1, lum2) + 0.05);
}

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };
inline constexpr std::array<Vision, 5> kVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                   Vision::Tritanopia, Vision::Greyscale};
inline std::string nameOf(Vision v) {
    switch (v) {
        case Vision::Normal: return "normal";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
        case Vision::Greyscale: return "greyscale";
    }
    return "?";
}

// A linear-RGB colour as seen with that vision (clamped to the displayable range).
inline Rgb simulateLinear(const Rgb& c, Vision v) {
    using M = std::array<std::array<double, 3>, 3>;
    static const M protan = {{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
    static const M deutan = {{{0.367322, 0.860646, -0.227968},
                              {0.280085, 0.672501, 0.047413},
                              {-0.011820, 0.042940, 0.968881}}};
    static const M tritan = {{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};
    const M* m = nullptr;
    switch (v) {
        case Vision::Normal: return c;
        case Vision::Greyscale: {
            const double y = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
            return {y, y, y};
        }
        case Vision::Protanopia: m = &protan; break;
        case Vision::Deuteranopia: m = &deutan; break;
        case Vision::Tritanopia: m = &tritan; break;
    }
    const auto row = [&](int i) {
        return std::clamp((*m)[i][0] * c.r + (*m)[i][1] * c.g + (*m)[i][2] * c.b, 0.0, 1.0);
    };
    return {row(0), row(1), row(2)};
}

// CIELAB of a linear-RGB colour (sRGB primaries, D65 white).
inline Lab labOfLinear(const Rgb& c) {
    const double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000 (kL = kC = kH = 1), as written out by Sharma, Wu and Dalal (2005).
inline double ciede2000(const Lab& p, const Lab& q) {
    constexpr double kPi = 3.14159265358979323846;
    const auto rad = [](double deg) { return deg * kPi / 180; };
    const auto deg = [](double r) { return r * 180 / kPi; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cBar7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    const auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cBarP = (cp1 + cp2) / 2;
    double hBar = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180) hBar = (h1 + h2) / 2;
        else if (h1 + h2 < 360) hBar = (h1 + h2 + 360) / 2;
        else hBar = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cBarP7 = std::pow(cBarP, 7);
    const double rC = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sC = 1 + 0.045 * cBarP;
    const double sH = 1 + 0.015 * cBarP * t;
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// The difference of two linear-RGB colours as seen with a vision.
inline double differenceSeen(const Rgb& linear1, const Rgb& linear2, Vision v) {
    return ciede2000(labOfLinear(simulateLinear(linear1, v)), labOfLinear(simulateLinear(linear2, v)));
}

}  // namespace testsupport
