#pragma once
// Debug pickers of the level (1 to 5) and the round (1 to 20) behind a blank first
// entry: a choice loads that level at once; the blank entry does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Dropdown.h"

class DropDownLevel : public engine::Component {
public:
    engine::Ref<engine::ui::Dropdown> mDropdownLevel;
    engine::Ref<engine::ui::Dropdown> mDropdownRound;

    template <class F>
    void fields(F& f) {
        f("mDropdownLevel", mDropdownLevel);
        f("mDropdownRound", mDropdownRound);
    }

    void start() override;
    void OnClickOpLevel(int index);
    void OnClickOpRound(int index);
};
