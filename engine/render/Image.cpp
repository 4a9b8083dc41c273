#include "engine/render/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#include <png.h>

#include <cstdio>
#include <memory>

namespace engine {

Vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Vec4(0);
    const unsigned char* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)];
    auto f = [](unsigned char c) { return float(c) / 255.0f; };
    if (channels == 4) return {f(p[0]), f(p[1]), f(p[2]), f(p[3])};
    if (channels == 3) return {f(p[0]), f(p[1]), f(p[2]), 1};
    return {1, 1, 1, f(p[0])};
}

Image Image::load(const std::string& path, int wantChannels, std::string* error) {
    Image img;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, wantChannels);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return img;
    }
    img.width = w;
    img.height = h;
    img.channels = wantChannels;
    img.pixels.assign(data, data + size_t(w) * size_t(h) * size_t(wantChannels));
    stbi_image_free(data);
    return img;
}

// zlib at its fastest level with the "up" filter: a 720x1280 frame in a few
// milliseconds, where stb's encoder took over a hundred.
bool Image::writePng(const std::string& path) const {
    if (pixels.empty() || width <= 0 || height <= 0 || channels < 1 || channels > 4) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    static const int kColorTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                      PNG_COLOR_TYPE_RGB_ALPHA};
    png_init_io(png, file.get());
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, kColorTypes[channels - 1], PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(width) * size_t(channels);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + size_t(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

}  // namespace engine
