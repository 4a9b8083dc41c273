#include "engine/services/AdOverlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

void AdOverlay::Close() {
    // Runs once: the overlay is on its way out.
    auto fn = std::move(onClose);
    onClose = nullptr;
    if (fn) fn();
}

AdOverlay& AdOverlay::openFullScreen(World& world, std::function<void()> onClose) {
    Object& root = world.createObject(kObjectName);
    world.dontDestroyOnLoad(root);
    auto* overlay = root.addComponent<AdOverlay>();
    overlay->onClose = std::move(onClose);
    world.createObject(kCloseName, &root);
    return *overlay;
}

Object& AdOverlay::openBanner(World& world, bool) {
    Object& root = world.createObject(kBannerName);
    world.dontDestroyOnLoad(root);
    return root;
}

void AdOverlay::setCountdown(Object&, double, bool) {}

AdOverlay* AdOverlay::find(World& world) {
    for (AdOverlay* o : world.findComponents<AdOverlay>(true))
        if (!o->isDestroyed() && o->onClose) return o;
    return nullptr;
}

}  // namespace engine

using engine::AdOverlay;
REGISTER_COMPONENT(AdOverlay) { t.method("Close", &AdOverlay::Close); }
