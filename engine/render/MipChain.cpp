/*
 * Builds each smaller level of a square texture from the level before it.
 */
#include "engine/render/MipChain.h"

namespace engine {

std::vector<std::vector<unsigned char>> mipChain(const std::vector<unsigned char>& base, int side) {
    std::vector<std::vector<unsigned char>> levels{base};
    for (size_t s = size_t(side) / 2; s >= 1; s /= 2) {
        const std::vector<unsigned char>& up = levels.back();
        const size_t upSide = s * 2;
        std::vector<unsigned char> px(s * s);
        for (size_t y = 0; y < s; ++y)
            for (size_t x = 0; x < s; ++x) {
                const size_t i = 2 * y * upSide + 2 * x;
                // Adding 2 rounds to nearest: texels 1, 2, 2, 2 sum to 7, and 9 / 4 gives 2 where
                // 7 / 4 gives 1.
                px[y * s + x] = (unsigned char)((up[i] + up[i + 1] + up[i + upSide] + up[i + upSide + 1] + 2) / 4);
            }
        levels.push_back(std::move(px));
    }
    return levels;
}

}  // namespace engine
