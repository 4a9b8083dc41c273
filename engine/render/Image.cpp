/*
 * Loads image files into a plain byte array through stb_image and reads single pixels back as
 * colours from 0 to 1.
 */
#include "engine/render/Image.h"

#include "engine/core/TextFile.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

Vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Vec4(0);
    // Rows follow each other without padding: with width 4 and 3 channels, pixel (2, 1) starts at
    // byte (1 * 4 + 2) * 3 = 18.
    const unsigned char* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)];
    auto f = [](unsigned char c) { return float(c) / 255.0f; };
    if (channels == 4) return {f(p[0]), f(p[1]), f(p[2]), f(p[3])};
    if (channels == 3) return {f(p[0]), f(p[1]), f(p[2]), 1};
    return {1, 1, 1, f(p[0])};
}

Image Image::load(const std::string& path, int wantChannels, std::string* error) {
    Image img;
    if (const std::string problem = checkReadableFile(path, kContentAssetLimit); !problem.empty()) {
        if (error) *error = path + ": " + problem;
        return img;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, wantChannels);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return img;
    }
    img.width = w;
    img.height = h;
    // stb converts to the count asked for, while n holds the file's own, so sizing by n could
    // misread the buffer.
    img.channels = wantChannels;
    img.pixels.assign(data, data + size_t(w) * size_t(h) * size_t(wantChannels));
    stbi_image_free(data);
    return img;
}

}  // namespace engine
