/*
 * Builds the quit question as a tree of UI objects under one named root. No pointer to the panel
 * is kept: isOpen() finds it again by searching the world's roots for that name. Play on, the
 * modal's back event and its scene-change event share one closing function, while Quit only sets a
 * flag on the world that the frame loop reads at the end of a frame.
 */
#include "app/QuitPrompt.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Modal.h"
#include "engine/ui/UiBuild.h"

namespace app {

namespace {

// Above the advertisements, which it may be asked over.
constexpr int kOrder = 33000;

// The two callers pass x as 140 and -140. At a width of 240 the buttons span 20 to 260 and -260 to
// -20 about the card's middle, which leaves 40 between them and 40 to each edge of the 600 wide
// card.
void button(engine::World& world, engine::Object& card, const char* name, const char* text, float x, engine::Vec4 color,
            std::function<void()> onClick) {
    namespace ui = engine::ui;
    engine::Object& o = world.createObject(name, &card);
    ui::addRect(o, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 40}, {240, 110});
    auto* image = o.addComponent<ui::Image>();
    image->color = color;
    image->cornerRadius = 30;
    o.addComponent<ui::Button>()->onClick.addListener(std::move(onClick));
    ui::addLabel(world, o, "Label", text, 48, "bold");
}

}  // namespace

bool QuitPrompt::isOpen(const engine::World& world) {
    // A root already destroyed may still be listed; it does not count, so the question can be
    // asked again after it was closed.
    for (engine::Object* root : world.roots())
        if (root->name == kObjectName && !root->isDestroyed()) return true;
    return false;
}

void QuitPrompt::open(engine::World& world) {
    namespace ui = engine::ui;
    // The name is the only handle on the panel, so a second one must not be created while the
    // first is open.
    if (isOpen(world)) return;
    engine::Object& root = world.createObject(kObjectName);
    // A scene load does not take this root away, so the onSceneChange listener below is what
    // closes the panel then.
    world.dontDestroyOnLoad(root);
    root.addComponent<ui::Canvas>()->sortingOrder = kOrder;
    ui::fitCanvas(world, root);
    // The closing function is held by three listeners, so it tests this reference before
    // destroying the root.
    const engine::Ref<engine::Object> self(&root);
    auto close = [w = &world, self] {
        if (self) w->destroy(*self);
    };
    auto* modal = root.addComponent<ui::Modal>();
    modal->onBack.addListener(close);
    modal->onSceneChange.addListener(close);

    engine::Object& back = world.createObject("QuitBackground", &root);
    ui::addRect(back, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    back.addComponent<ui::Image>()->color = {0, 0, 0, 0.6f};

    engine::Object& card = world.createObject("QuitCard", &root);
    ui::addRect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 340});
    auto* cardImage = card.addComponent<ui::Image>();
    cardImage->color = {0.16f, 0.17f, 0.3f, 1};
    cardImage->cornerRadius = 40;
    engine::Object& title = world.createObject("QuitTitle", &card);
    ui::addRect(title, {0, 0.55f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui::addLabel(world, title, "QuitText", "Quit the game?", 56, "bold");
    // Play on first: the keys' focus lands on a panel's first button, and Return
    // straight after Esc should not quit.
    button(world, card, kStayName, "Play on", 140, {0.22f, 0.72f, 0.36f, 1}, close);
    // The panel is not closed here: runFrames() sees the flag once the current frame is done and
    // leaves its loop.
    button(world, card, kQuitName, "Quit", -140, {0.92f, 0.36f, 0.32f, 1}, [w = &world] { w->quitRequested = true; });
}

}  // namespace app
