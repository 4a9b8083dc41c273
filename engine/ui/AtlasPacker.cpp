/*
 * Packs sprites onto one page in rows, called shelves. pack() checks the sprites, orders them
 * tallest first, tries shelve() on doubling page widths until one fits, then copies the pixels and
 * builds the index of rectangles. packFolder() wraps it with files: it loads the images, packs
 * them and writes the page and the index.
 */
#include "engine/ui/AtlasPacker.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

namespace engine::ui {

namespace {

struct Placed {
    int x, y;
};

// Shelf placement into a page `width` wide; the height used, or -1 past maxHeight.
int shelve(const std::vector<AtlasPacker::Input>& s, const std::vector<size_t>& order, int width, int pad,
           int maxHeight, std::vector<Placed>& at) {
    // Filled by sprite index, not by placing order, and reset because pack() reuses the vector for
    // each width it tries.
    at.assign(s.size(), {0, 0});
    int x = pad, y = pad, shelf = 0;
    for (size_t i : order) {
        const int w = s[i].image.width, h = s[i].image.height;
        if (w + 2 * pad > width) return -1;
        // On a page 16 wide with pad 2, a sprite 6 wide goes to x 2 and leaves x at 10; a second
        // one would need 18, so it starts a new shelf.
        if (x + w + pad > width) {
            y += shelf + pad;
            x = pad;
            shelf = 0;
        }
        at[i] = {x, y};
        x += w + pad;
        shelf = std::max(shelf, h);
        if (y + shelf + pad > maxHeight) return -1;
    }
    return y + shelf + pad;
}

}  // namespace

AtlasPacker::Result AtlasPacker::pack(std::vector<Input> sprites, const std::string& pageFileName, int pad,
                                      int maxSize) {
    std::set<std::string> names;
    long long area = 0;
    for (auto& s : sprites) {
        if (!names.insert(s.name).second) throw std::runtime_error("two sprites are named \"" + s.name + "\"");
        if (s.image.empty() || s.image.channels != 4)
            throw std::runtime_error("sprite \"" + s.name + "\" is not an RGBA image");
        area += (long long)(s.image.width + pad) * (s.image.height + pad);
    }
    std::vector<size_t> order(sprites.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tallest first, so the first sprite of a shelf sets its height. The stable sort keeps equal
    // heights in input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sprites[a].image.height > sprites[b].image.height;
    });
    std::vector<Placed> at;
    // Starts at the smallest power of two whose square holds the padded area: 1000 pixels skip 16
    // (256) and start at 32 (1024). The height stays -1 if that width is already past maxSize.
    int width = 16, height = -1;
    while (width * width < area) width *= 2;
    for (; width <= maxSize; width *= 2) {
        height = shelve(sprites, order, width, pad, maxSize, at);
        if (height > 0) break;
    }
    if (height < 0) throw std::runtime_error("the sprites do not fit a " + std::to_string(maxSize) + " pixel page");
    int pageH = 16;
    while (pageH < height) pageH *= 2;

    Result r;
    r.page.width = width;
    r.page.height = pageH;
    r.page.channels = 4;
    r.page.pixels.assign(size_t(width) * pageH * 4, 0);
    r.index = Json::object();
    r.index["page"] = pageFileName;
    r.index["width"] = width;
    r.index["height"] = pageH;
    Json rects = Json::object();
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Image& img = sprites[i].image;
        // Copies with the border repeated `pad`/2 pixels out (the rest stays clear).
        const int ext = pad / 2;
        for (int y = -ext; y < img.height + ext; ++y)
            for (int x = -ext; x < img.width + ext; ++x) {
                // The clamp makes positions outside the sprite read its nearest edge pixel. With
                // pad 2 each sprite spreads 1 pixel, so neighbours 2 apart meet without
                // overlapping.
                const int sx = std::clamp(x, 0, img.width - 1), sy = std::clamp(y, 0, img.height - 1);
                const int dx = at[i].x + x, dy = at[i].y + y;
                if (dx < 0 || dy < 0 || dx >= width || dy >= pageH) continue;
                std::copy_n(&img.pixels[(size_t(sy) * img.width + sx) * 4], 4,
                            &r.page.pixels[(size_t(dy) * width + dx) * 4]);
            }
        // The rectangle covers the sprite alone, without the repeated border.
        rects[sprites[i].name] = {{"x", at[i].x}, {"y", at[i].y}, {"w", img.width}, {"h", img.height}};
    }
    r.index["sprites"] = rects;
    return r;
}

AtlasPacker::Result AtlasPacker::packFolder(const std::filesystem::path& folder, const std::filesystem::path& outBase,
                                            int pad) {
    if (!std::filesystem::is_directory(folder)) throw std::runtime_error(folder.string() + ": not a folder");
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the same files give the same page.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error(folder.string() + ": no .png files");
    std::vector<Input> sprites;
    for (auto& f : files) {
        std::string error;
        Image img = Image::load(f.string(), 4, &error);
        if (img.empty()) throw std::runtime_error(f.string() + ": " + error);
        sprites.push_back({f.stem().string(), std::move(img)});
    }
    // Appends the extension instead of replacing one, so an outBase of ui.v2 gives ui.v2.png.
    const std::string pageName = outBase.filename().string() + ".png";
    Result r = pack(std::move(sprites), pageName, pad);
    const auto png = outBase.parent_path() / pageName;
    if (!r.page.writePng(png.string())) throw std::runtime_error(png.string() + ": cannot write");
    const auto json = outBase.parent_path() / (outBase.filename().string() + ".json");
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << r.index.dump(1) << "\n";
    // A failed open leaves the stream in a failed state, so this check catches that too.
    if (!out) throw std::runtime_error(json.string() + ": cannot write");
    return r;
}

}  // namespace engine::ui
