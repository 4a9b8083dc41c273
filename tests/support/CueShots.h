#pragma once
// Rendered frames of the whole game, headless at the reference size, and what players
// of each colour vision see in a region of them: the mean colour of the region's
// pixels (or of a mask of them) in linear light, and crops of it as each vision sees
// it, written as PNGs when GRABDASH_SHOTS names a folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "support/ColourScience.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/game/core/GameFixture.h"

namespace testsupport {

// Pixels, y from the top, half-open.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// A screen rectangle of the UI (pixels, y up) as pixels of an image of that height.
inline PixelBox boxOf(const engine::ui::UiRect& r, int imageHeight) {
    return {int(std::floor(r.min.x)), imageHeight - int(std::ceil(r.max.y)), int(std::ceil(r.max.x)),
            imageHeight - int(std::floor(r.min.y))};
}
inline PixelBox boxOf(const engine::ui::RectTransform& rt, int imageHeight) { return boxOf(rt.screenRect(), imageHeight); }
inline PixelBox unite(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

inline Rgb linearAt(const engine::Image& img, int x, int y) {
    const engine::Vec4 c = img.at(x, y);
    return linearOf({c.x, c.y, c.z});
}

// Mean linear colour of the box's pixels, or of those the mask marks (one per pixel of
// the image, row after row).
inline Rgb meanLinear(const engine::Image& img, PixelBox b, Vision v = Vision::Normal,
                      const std::vector<bool>* mask = nullptr) {
    b.x0 = std::max(b.x0, 0), b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, img.width), b.y1 = std::min(b.y1, img.height);
    Rgb sum;
    double n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            if (mask && !(*mask)[size_t(y) * size_t(img.width) + size_t(x)]) continue;
            const Rgb c = simulateLinear(linearAt(img, x, y), v);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            n += 1;
        }
    if (n > 0) sum.r /= n, sum.g /= n, sum.b /= n;
    return sum;
}

// CIEDE2000 between the mean colours of two regions, as a vision sees them.
inline double regionDifference(const engine::Image& a, const PixelBox& ra, const engine::Image& b, const PixelBox& rb,
                               Vision v, const std::vector<bool>* mask = nullptr) {
    return ciede2000(labOfLinear(meanLinear(a, ra, v, mask)), labOfLinear(meanLinear(b, rb, v, mask)));
}

// The part of an image in the box, as the vision sees it.
inline engine::Image cropSeen(const engine::Image& img, PixelBox b, Vision v) {
    b.x0 = std::max(b.x0, 0), b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, img.width), b.y1 = std::min(b.y1, img.height);
    engine::Image out;
    out.width = std::max(0, b.x1 - b.x0);
    out.height = std::max(0, b.y1 - b.y0);
    out.pixels.reserve(size_t(out.width) * size_t(out.height) * 4);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const Rgb c = simulateLinear(linearAt(img, x, y), v);
            for (double ch : {c.r, c.g, c.b}) out.pixels.push_back((unsigned char)std::lround(toSrgb(ch) * 255));
            out.pixels.push_back(255);
        }
    return out;
}

// Writes the crop as every vision sees it, as NAME-VISION.png, when GRABDASH_SHOTS is set.
inline void keepShots(const engine::Image& img, const PixelBox& b, const std::string& name) {
    const char* dir = std::getenv("GRABDASH_SHOTS");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    for (Vision v : kVisions) cropSeen(img, b, v).writePng((std::filesystem::path(dir) / (name + "-" + nameOf(v) + ".png")).string());
}

// The game booted in its first scene, drawn offscreen at 720x1280.
struct RenderedGame : GameFixture {
    engine::Display* display = rendertest::sharedDisplay();
    bool booted = false;

    explicit RenderedGame(int level, int round = 0) {
        world.system<engine::Screen>().size = {720, 1280};
        display->setSize(720, 1280);
        display->attachWorld(&world);
        world.system<engine::Renderer>().setDisplay(display);
        store().setInt("Level", level);
        store().setInt("Round", round);
        store().setInt("HintThrow", 1);
        store().setInt("HintRun", 1);
        store().flush();
        booted = boot();
        if (booted) step();  // the level's own start
    }
    ~RenderedGame() { display->detachWorld(&world); }

    engine::Image draw() {
        world.system<engine::Renderer>().renderFrame();
        return display->readPixels();
    }
};

}  // namespace testsupport
