/*
 * Checks the colour arithmetic against reference values and against what a simulated vision must
 * keep or lose. The first test feeds Lab pairs straight to the difference formula, so a failure
 * there is the formula's own. The second covers the steps before it, from sRGB through linear
 * light to Lab and luminance. The last runs the whole chain through differenceSeen, whose inputs
 * must already be linear, so its sRGB colours go through linearOf first.
 */
#include <gtest/gtest.h>

#include "support/ColourScience.h"

using namespace testsupport;

// The 34 pairs published with the formula (Sharma, Wu and Dalal 2005, table 1): they
// exercise the hue wrap-round, the mean hue of opposite hues and near-grey colours.
TEST(ColourScience, Ciede2000GivesThePublishedDifferences) {
    struct Pair { Lab p, q; double dE; };
    // Pairs 10 and 11 sit either side of the opposite-hue switch. In pair 10 the hues, about 360
    // and 180, count as no more than 180 apart and average to about 270. In pair 11 the gap just
    // passes 180, so the mean becomes (540 - 360) / 2, about 90, and the result jumps from 7.1792
    // to 7.2195.
    const Pair pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    int n = 0;
    for (const Pair& c : pairs) {
        ++n;
        // The tolerance is half a unit in the fourth decimal, the precision of the table.
        EXPECT_NEAR(ciede2000(c.p, c.q), c.dE, 5e-5) << "pair " << n;
        // Swapping the colours flips the signs of the lightness, chroma and hue differences
        // together, so the squares and the chroma-hue product stay the same.
        EXPECT_NEAR(ciede2000(c.q, c.p), c.dE, 5e-5) << "pair " << n << " the other way round";
    }
}

TEST(ColourScience, LabAndLuminanceOfKnownColours) {
    struct Case { Rgb srgb; Lab lab; double luminance; };
    // For a pure primary the luminance is just that channel's weight, since 0 and 1 are unchanged
    // by linearisation. Black takes the straight-line branch of the Lab curve: 116 * 4/29 - 16 =
    // 0.
    const Case cases[] = {
        {{1, 1, 1}, {100, 0, 0}, 1},
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{1, 0, 0}, {53.2408, 80.0925, 67.2032}, 0.2126},
        {{0, 1, 0}, {87.7347, -86.1827, 83.1793}, 0.7152},
        {{0, 0, 1}, {32.2970, 79.1875, -107.8602}, 0.0722},
    };
    for (const Case& c : cases) {
        // labOfLinear wants linear light, while luminance below linearises its argument itself.
        const Lab lab = labOfLinear(linearOf(c.srgb));
        EXPECT_NEAR(lab.L, c.lab.L, 0.01) << c.srgb.r << "," << c.srgb.g << "," << c.srgb.b;
        // a and b multiply their differences by 500 and 200, against 116 for L, so small rounding
        // shows up larger here.
        EXPECT_NEAR(lab.a, c.lab.a, 0.05) << c.srgb.r << "," << c.srgb.g << "," << c.srgb.b;
        EXPECT_NEAR(lab.b, c.lab.b, 0.05) << c.srgb.r << "," << c.srgb.g << "," << c.srgb.b;
        EXPECT_NEAR(luminance(c.srgb), c.luminance, 1e-4);
    }
    // (1 + 0.05) / (0 + 0.05) = 21, the largest ratio possible for luminances from 0 to 1.
    EXPECT_NEAR(contrastRatio(1, 0), 21, 1e-9) << "white on black";
}

TEST(ColourScience, SimulatedVisionsKeepGreysAndLoseTheirOwnAxis) {
    const Rgb grey = linearOf({0.5, 0.5, 0.5});
    for (Vision v : kVisions) {
        const Rgb s = simulateLinear(grey, v);
        // Greys survive because each matrix row, like the luminance weights, sums to 1 within
        // about 1e-6.
        EXPECT_NEAR(s.r, grey.r, 1e-5) << nameOf(v);
        EXPECT_NEAR(s.g, grey.g, 1e-5) << nameOf(v);
        EXPECT_NEAR(s.b, grey.b, 1e-5) << nameOf(v);
    }
    // A brick red and an olive of about the same lightness: plain to normal vision and to
    // tritanopes, nearly one colour to a deuteranope, close to a protanope and in grey.
    const Rgb red = linearOf({0.8, 0.3, 0.2}), olive = linearOf({0.5, 0.5, 0.2});
    EXPECT_GT(differenceSeen(red, olive, Vision::Normal), 30);
    EXPECT_GT(differenceSeen(red, olive, Vision::Tritanopia), 20);
    EXPECT_LT(differenceSeen(red, olive, Vision::Protanopia), 12);
    // The red channels, 0.60 and 0.21 in linear light, come out of the deuteranopia matrix as
    // about 0.28 and 0.26.
    EXPECT_LT(differenceSeen(red, olive, Vision::Deuteranopia), 5);
    // Only lightness is left in grey: L is about 49.9 against 52.0.
    EXPECT_LT(differenceSeen(red, olive, Vision::Greyscale), 5);
    // A violet blue and a sea green: what tritanopes lose and red-green visions keep.
    const Rgb blue = linearOf({0.4, 0.4, 0.9}), sea = linearOf({0.3, 0.55, 0.55});
    EXPECT_GT(differenceSeen(blue, sea, Vision::Deuteranopia), 18);
    // The tritanopia matrix builds blue mostly from green, so linear blues of 0.79 and 0.26 shrink
    // to about 0.33 and 0.26.
    EXPECT_LT(differenceSeen(blue, sea, Vision::Tritanopia), differenceSeen(blue, sea, Vision::Normal) / 2);
}
