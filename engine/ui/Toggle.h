#pragma once
// An on/off switch: a click flips isOn and runs onValueChanged with the new value.
// `graphic` (the check mark) is shown exactly while it is on.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle : public PointerTarget {
public:
    bool isOn = false;
    Ref<Object> graphic;
    UiEvent<bool> onValueChanged;

    template <class F>
    void fields(F& f) {
        f("interactable", interactable);
        f("isOn", isOn);
        f("graphic", graphic);
        f("onValueChanged", onValueChanged);
    }

    // Sets the value; a change runs onValueChanged.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void start() override { showGraphic(); }
    void lateUpdate() override { showGraphic(); }
    void pointerUp(Vec2 p, bool inside) override;
    void click() override;
    bool clickable() const override { return true; }

private:
    void showGraphic();
};

}  // namespace engine::ui
