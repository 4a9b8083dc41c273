#pragma once
// Where the user interface meets the renderer. A per-world system without GL, so the UI
// can use it headless and before any window exists.
//
// The UI side:
//   auto& ui = world.system<engine::UiLayer>();
//   // Called by the renderer once per drawn frame, after the 3D scene; fill `out`
//   // (already cleared) back to front. Screen pixels, y up (see engine/render/UiDrawList.h
//   // and engine/render/Screen.h for the size).
//   ui.setProvider([this](engine::UiDrawList& out) { buildDrawList(out); });
//   // CPU textures by name; UiQuad::texture names them. The pixels are copied, so the
//   // caller may free them afterwards; calling again with the same name replaces the
//   // image (the renderer re-uploads it on its next frame). Rows go top row first,
//   // as stb_image loads them. channels 1 = coverage/alpha (glyphs), 4 = RGBA.
//   ui.setTexture(atlas);
//   ui.removeTexture("glyphs");
//
// Texture coordinates of UiQuad: uvMin is sampled at the quad's `min` corner (bottom
// left), uvMax at `max` (top right), and v runs up the image: (0,0) is the bottom-left
// pixel of the image as seen, (1,1) its top-right. So the default {0,0}..{1,1} shows an
// image upright, and a sprite at pixel rect (x, y, w, h) with y from the top of an
// atlas W x H is  uvMin = {x/W, 1-(y+h)/H},  uvMax = {(x+w)/W, 1-y/H}.
//
// Sampling is bilinear with clamped edges; RGBA pixels are straight (not premultiplied)
// alpha. A 1-channel texture tints: the quad's colour with alpha times the coverage.
//
// PNG loading: stb_image's implementation is compiled once in engine/render/Image.cpp;
// elsewhere just `#include <stb_image.h>` (no STB_IMAGE_IMPLEMENTATION), or use
// engine::loadImage / engine::Image from engine/render/Image.h.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class World;

class UiLayer : public System {
public:
    using Provider = std::function<void(UiDrawList&)>;

    // A texture kept by the layer: its own copy of the pixels.
    struct StoredTexture {
        int width = 0;
        int height = 0;
        int channels = 4;
        std::vector<unsigned char> pixels;
        unsigned long long revision = 0;  // bumps on every setTexture
    };

    explicit UiLayer(World&) {}

    void setProvider(Provider provider) { provider_ = std::move(provider); }
    bool hasProvider() const { return bool(provider_); }
    // Asks the provider for this frame's quads (empty without one).
    void collect(UiDrawList& out) const;

    // Copies the texture; false (and a logged error) when its size or channels are wrong.
    bool setTexture(const UiTexture& texture);
    void removeTexture(const std::string& name);
    const StoredTexture* texture(const std::string& name) const;
    const std::map<std::string, StoredTexture>& textures() const { return textures_; }

private:
    Provider provider_;
    std::map<std::string, StoredTexture> textures_;
    unsigned long long revisions_ = 0;
};

}  // namespace engine
