/*
 * Builds the full-screen advertisement and the banner strip out of ordinary UI objects, each under
 * its own root canvas that outlives scene changes. The close button and the Back key share one
 * listener, which leads to close() and from there to the callback given at opening. Nothing here
 * keeps time or removes the panel: the caller passes in the seconds left through setCountdown, and
 * acts on the callback.
 */
#include "engine/services/AdOverlay.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Modal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace engine {

// The callback is moved to a local and the member emptied before the call, so a second press, or a
// close from within the callback, does nothing. An empty onClose also makes find() pass over this
// overlay from then on.
void AdOverlay::close() {
    // Runs once: the overlay is on its way out.
    auto fn = std::move(onClose);
    onClose = nullptr;
    if (fn) fn();
}

namespace {

// Above every canvas of the game's scenes.
constexpr int kFullScreenOrder = 32000;
// Below the full-screen order, so an opened advertisement covers the banner.
constexpr int kBannerOrder = 31000;
// Shared by openFullScreen, which creates the line, and setCountdown, which looks it up by this
// name.
constexpr const char* kCountdownName = "AdCountdown";

}  // namespace

AdOverlay& AdOverlay::openFullScreen(World& world, std::function<void()> onClose) {
    Object& root = world.createObject(kObjectName);
    world.dontDestroyOnLoad(root);
    root.addComponent<ui::Canvas>()->sortingOrder = kFullScreenOrder;
    ui::fitCanvas(world, root);
    auto* overlay = root.addComponent<AdOverlay>();
    overlay->onClose = std::move(onClose);
    // The listeners capture a Ref and test it on each call, rather than holding a bare pointer to
    // the component.
    const Ref<AdOverlay> self(overlay);
    auto closeOverlay = [self] {
        if (self) self->close();
    };
    // Back (Esc) closes it as its close control does.
    root.addComponent<ui::Modal>()->onBack.addListener(closeOverlay);

    // The backdrop takes every press, so nothing behind the advertisement reacts.
    Object& back = world.createObject("AdBackground", &root);
    ui::addRect(back, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    back.addComponent<ui::Image>()->color = {0.07f, 0.08f, 0.13f, 0.97f};

    Object& card = world.createObject("AdCard", &root);
    ui::addRect(card, {0.1f, 0.3f}, {0.9f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* cardImage = card.addComponent<ui::Image>();
    cardImage->color = {0.62f, 0.3f, 0.02f, 1};  // dark enough for white text
    cardImage->cornerRadius = 32;
    Object& title = world.createObject("AdTitle", &card);
    ui::addRect(title, {0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui::addLabel(world, title, "AdTitleText", "Advertisement", 60, "bold");
    Object& countdown = world.createObject(kCountdownName, &card);
    ui::addRect(countdown, {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    countdown.addComponent<ui::Text>()->fontSize = 76;

    Object& close = world.createObject(kCloseName, &root);
    ui::addRect(close, {1, 1}, {1, 1}, {1, 1}, {-32, -32}, {112, 112});
    auto* closeImage = close.addComponent<ui::Image>();
    closeImage->color = {0.92f, 0.92f, 0.95f, 1};
    // Half of the 112 side, which rounds the square button into a circle.
    closeImage->cornerRadius = 56;
    close.addComponent<ui::Button>()->onClick.addListener(closeOverlay);
    ui::addLabel(world, close, "AdCloseLabel", "X", 56, "bold").color = {0.1f, 0.1f, 0.15f, 1};
    return *overlay;
}

Object& AdOverlay::openBanner(World& world, bool top) {
    Object& root = world.createObject(kBannerName);
    world.dontDestroyOnLoad(root);
    root.addComponent<ui::Canvas>()->sortingOrder = kBannerOrder;
    ui::fitCanvas(world, root);
    Object& strip = world.createObject("AdBannerStrip", &root);
    // Used for both the anchors and the pivot, so the strip sits flush with the top (1) or bottom
    // (0) edge.
    const float y = top ? 1.0f : 0.0f;
    ui::addRect(strip, {0.5f, y}, {0.5f, y}, {0.5f, y}, {0, 0}, {640, 100});
    strip.addComponent<ui::Image>()->color = {0.1f, 0.36f, 0.78f, 1};  // dark enough for white text
    ui::addLabel(world, strip, "AdBannerText", "Advertisement", 36, "bold");
    return root;
}

void AdOverlay::setCountdown(Object& overlay, double secondsLeft, bool rewarded) {
    Object* line = overlay.findInDescendants(kCountdownName);
    if (!line) return;
    auto* text = line->getComponent<ui::Text>();
    if (!text) return;
    // Rounds up, so 2.3 shows as 3 and the last second shows as 1 until it is over. The small
    // allowance keeps floating-point noise from adding a second: 3.0000000004 gives 3, not 4.
    const int seconds = int(std::ceil(secondsLeft - 1e-6));
    if (rewarded)
        text->text = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward granted";
    else
        text->text = seconds > 0 ? std::to_string(seconds) : "";
}

// An overlay that is destroyed or already closed does not count, even while its object is still
// among the roots. The banner has no AdOverlay component and is not found here.
AdOverlay* AdOverlay::find(World& world) {
    // Overlays are always roots; looking only there keeps this cheap enough for every frame.
    for (Object* root : world.roots())
        if (auto* o = root->getComponent<AdOverlay>(); o && !o->isDestroyed() && o->onClose) return o;
    return nullptr;
}

}  // namespace engine

using engine::AdOverlay;
REGISTER_COMPONENT(AdOverlay) { t.method("Close", &AdOverlay::close); }
