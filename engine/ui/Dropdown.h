#pragma once
// A drop-down list: a click opens the options over everything else; picking one
// sets `value` and, when it changed, runs onValueChanged with its index. The caption
// shows the chosen option. Options can be cleared and appended by code.
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class UiSystem;

class Dropdown : public PointerTarget {
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    UiEvent<int> onValueChanged;
    float itemHeight = 80;  // canvas units
    float fontSize = 34;
    Vec4 listColor{0.13f, 0.14f, 0.2f, 0.96f};
    Vec4 highlightColor{0.25f, 0.55f, 1.0f, 1};
    Vec4 itemTextColor{1, 1, 1, 1};

    template <class F>
    void fields(F& f) {
        f("interactable", interactable);
        f("options", options);
        f("value", value);
        f("captionText", captionText);
        f("onValueChanged", onValueChanged);
        f("itemHeight", itemHeight);
        f("fontSize", fontSize);
        f("listColor", listColor);
        f("highlightColor", highlightColor);
        f("itemTextColor", itemTextColor);
    }

    void clearOptions();
    void addOptions(const std::vector<std::string>& more);
    void addOption(const std::string& option) { addOptions({option}); }
    // Sets the value (kept within the options); a change runs onValueChanged.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void refreshShownValue();

    void show();
    void hide();
    bool isExpanded() const;

    void start() override { refreshShownValue(); }
    void lateUpdate() override { refreshShownValue(); }
    void onDisable() override { hide(); }
    void pointerUp(Vec2 p, bool inside) override;
    void click() override;

    // ---- the open list (UiSystem) ----
    // The option under a screen point, or -1.
    int optionAt(Vec2 screen);
    void drawList(UiSystem& ui, UiDrawList& out);

private:
    void arrange();
    UiRect optionRect(int i) const;
    int rowsPerColumn_ = 1;
    int columns_ = 1;
    float listLeft_ = 0;
    float listTop_ = 0;
};

}  // namespace engine::ui
