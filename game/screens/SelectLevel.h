#pragma once
// Debug pickers of the level (1 to 5) and the round (1 to 5, shown from 1): a choice
// loads that level at once; the first entry, which the scene gives, does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Dropdown.h"

class SelectLevel : public engine::Component {
public:
    engine::Ref<engine::ui::Dropdown> dropdownLevel;
    engine::Ref<engine::ui::Dropdown> dropdownLoop;

    template <class F>
    void fields(F& f) {
        f("dropdownLevel", dropdownLevel);
        f("dropdownLoop", dropdownLoop);
    }

    void start() override;
    void OnDropDownLevelSelect(int index);
    void OnDropDownLoopSelect(int index);
};
