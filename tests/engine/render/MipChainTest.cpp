/*
 * Checks the level count, sizes and rounding of a mip chain built from a square image of one byte
 * per texel. Level 0 is the base itself, unchanged.
 */
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

using engine::mipChain;

TEST(MipChain, EachLevelHalvesTheSideDownToOneTexel) {
    const std::vector<unsigned char> base(size_t(16 * 16), 7);
    const auto levels = mipChain(base, 16);
    // Sides 16, 8, 4, 2 and 1 make five levels.
    ASSERT_EQ(levels.size(), 5u);
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].size(), size_t((16 >> i) * (16 >> i))) << "level " << i;
    EXPECT_EQ(levels.front(), base);
    EXPECT_EQ(levels.back(), std::vector<unsigned char>{7});
}

TEST(MipChain, ATexelIsTheRoundedMeanOfTheFourBeneathItNotOfItsNeighbours) {
    // Rows top first: each 2x2 block of the 4x4 base has its own mean.
    const std::vector<unsigned char> base = {0,   255, 10, 10,   //
                                             255, 0,   10, 11,   //
                                             1,   2,   200, 200, //
                                             3,   4,   200, 201};
    // Half up in whole numbers is (sum + 2) / 4: 510 gives 128 and 10 gives 3, where plain
    // division would give 127 and 2.
    const auto levels = mipChain(base, 4);
    ASSERT_EQ(levels.size(), 3u);
    // 510/4 = 127.5 and 41/4 = 10.25 and 10/4 = 2.5 and 801/4 = 200.25, rounded half up.
    EXPECT_EQ(levels[1], (std::vector<unsigned char>{128, 10, 3, 200}));
    // (128 + 10 + 3 + 200) / 4 = 85.25
    EXPECT_EQ(levels[2], std::vector<unsigned char>{85});
}
