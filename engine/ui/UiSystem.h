#pragma once
// The UI of a world: lays out every canvas, sends the pointer to the topmost element
// that takes it (else to the world's touch areas), and draws the canvases into a
// UiDrawList for the renderer (engine/render/UiLayer.h), back to front in hierarchy
// order, only when the renderer draws a frame (never on headless frames nobody sees).
//
// It is the one place that decides who owns a press: a control, the level (its touch
// areas, the joystick, or bare screen), or nobody (a picture, or anything behind an
// open Modal panel). The level reads its share from Input's levelTouch*.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiNode.h"

namespace engine {
class World;
class Component;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Dropdown;
class PointerTarget;
class SpriteAtlas;
class TouchArea;

class UiSystem : public System {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    void pollInput() override;

    // Lays every canvas out for the current screen (done before dispatch and drawing).
    void layout();
    const std::vector<UiNode>& nodes() const { return nodes_; }
    // This frame's quads (lays out first); tests read these without GL.
    const UiDrawList& drawList();
    void buildDrawList(UiDrawList& out);

    // Who a press at `screen` goes to: the topmost control or touch area that takes it
    // (none when an element keeps it or nothing is there), and whether the level has it.
    struct Route {
        PointerTarget* target = nullptr;
        bool level = false;
    };
    Route route(Vec2 screen);
    PointerTarget* hitTest(Vec2 screen) { return route(screen).target; }
    // A Modal panel is shown (as of the last layout).
    bool modalOpen() const { return modalNode_ >= 0; }
    // The back key: the topmost shown panel runs its onBack; false when no panel is open.
    bool back();
    // Its place in nodes(): nothing before it can be reached.
    size_t modalIndex() const { return modalNode_ >= 0 ? size_t(modalNode_) : 0; }
    // Presses the first active button or toggle of that name that a finger could reach
    // (none behind an open Modal panel); false when none.
    bool clickNamed(const std::string& name);
    // ---- keyboard focus (see UiFocus): among the buttons and toggles a finger could
    // press now, those of the topmost panel when one is open ----
    // Tab: steps by `step` in hierarchy order; false when there is nothing to focus.
    bool moveFocus(int step);
    // The arrows: to the nearest control that way (pixels, y up).
    bool moveFocusToward(Vec2 direction);
    // Focuses the control of that name if a finger could press it now.
    bool focusNamed(const std::string& name);
    // Presses the focused control as a click would; false when no focus is shown.
    bool pressFocused();
    // The focused control while its ring is shown, else none.
    PointerTarget* focused();
    // Runs at every click of a button or toggle, before its handlers (the game's
    // click sound).
    std::function<void()> onPress;
    void notifyPress() const {
        if (onPress) onPress();
    }
    // The element that holds the pointer since its press, if any.
    PointerTarget* captured() const { return captured_.get(); }

    FontLibrary& fonts();
    // A sprite page used this frame; uploaded to the renderer once.
    void useAtlas(const std::shared_ptr<const SpriteAtlas>& atlas);

    // ---- registration ----
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addTouchArea(TouchArea& t);
    void removeTouchArea(TouchArea& t);
    void openDropdown(Dropdown& d);
    void closeDropdown();
    Dropdown* openDropdownList() const { return openDropdown_.get(); }

private:
    // This frame's draw list and textures, made when first asked for.
    void rebuild();
    void layoutTree(Object& o, const UiNode& parent, Canvas& canvas);
    void dispatch();
    // A panel that opened takes the screen from a press the level holds.
    void yieldToModal();
    // The scene changed: shown panels run their close.
    void closeModalsForScene();
    void uploadTextures();
    std::vector<UiFocus::Candidate> focusCandidates();

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<TouchArea>> touchAreas_;
    std::vector<UiNode> nodes_;
    std::vector<Canvas*> roots_;  // this layout's top canvases (kept to keep its capacity)
    Ref<PointerTarget> captured_;
    long long modalNode_ = -1;  // index in nodes_ of the topmost shown Modal
    Ref<Dropdown> openDropdown_;
    UiFocus focus_;
    std::unique_ptr<FontLibrary> fonts_;
    unsigned long long uploadedGlyphs_ = 0;
    std::vector<std::shared_ptr<const SpriteAtlas>> atlases_;
    std::vector<const SpriteAtlas*> uploadedAtlases_;
    UiDrawList frameList_;
    long long builtFrame_ = -1;
};

}  // namespace engine::ui
