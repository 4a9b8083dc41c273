// The web build's PNG writing: stb's encoder, as a page has no libpng and writes a
// screenshot rarely enough that its speed does not matter.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/render/Image.h"

namespace engine {

bool Image::writePng(const std::string& path) const {
    if (pixels.empty() || width <= 0 || height <= 0 || channels < 1 || channels > 4) return false;
    return stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels) != 0;
}

}  // namespace engine
