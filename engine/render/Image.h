#pragma once
// An image in memory, top row first, and PNG reading (stb_image) and writing (libpng,
// fast, in ImagePng.cpp; stb in the web build). stb_image is implemented once, in
// Image.cpp: other files include <stb_image.h> without the IMPLEMENTATION macro.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Image {
public:
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<unsigned char> pixels;

    bool empty() const { return pixels.empty(); }
    // RGBA of pixel (x, y), y from the top; channels other than 4 read as grey/alpha.
    Vec4 at(int x, int y) const;

    // Reads a PNG (or any format stb_image knows) as RGBA, or as 1 channel when asked;
    // on failure the image is empty and `error` says why.
    static Image load(const std::string& path, int wantChannels = 4, std::string* error = nullptr);
    bool writePng(const std::string& path) const;
};

}  // namespace engine
