#pragma once
// The mipmap levels of a square one-channel texture, averaged on the CPU: the GL's own
// mipmap generation costs a software renderer a pass per level.
#include <vector>

namespace engine {

// `side` a power of two and `base` side x side texels; the full level first, down to 1x1,
// each texel the rounded mean of the four beneath it.
std::vector<std::vector<unsigned char>> mipChain(const std::vector<unsigned char>& base, int side);

}  // namespace engine
