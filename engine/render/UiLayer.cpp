/*
 * Keeps the interface's draw callback and its texture copies until the renderer asks for them, so
 * neither side calls the other directly.
 */
#include "engine/render/UiLayer.h"

#include "engine/core/Log.h"

namespace engine {

void UiLayer::collect(UiDrawList& out) const {
    out.clear();
    if (provider_) provider_(out);
}

bool UiLayer::setTexture(const UiTexture& t) {
    if (t.name.empty() || t.width <= 0 || t.height <= 0 || (t.channels != 1 && t.channels != 4) || !t.pixels) {
        Log::error("UI texture \"" + t.name + "\": expected a name, a positive size, 1 or 4 channels and pixels (got " +
                   std::to_string(t.width) + "x" + std::to_string(t.height) + ", " + std::to_string(t.channels) +
                   " channels)");
        return false;
    }
    StoredTexture& s = textures_[t.name];
    s.width = t.width;
    s.height = t.height;
    s.channels = t.channels;
    // Widened before multiplying, so a large image cannot overflow int; 2x3 with 4 channels copies
    // 24 bytes.
    s.pixels.assign(t.pixels, t.pixels + size_t(t.width) * size_t(t.height) * size_t(t.channels));
    // The counter belongs to the layer, so a name removed and set again still gets a new revision.
    s.revision = ++revisions_;
    return true;
}

void UiLayer::removeTexture(const std::string& name) { textures_.erase(name); }

const UiLayer::StoredTexture* UiLayer::texture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
