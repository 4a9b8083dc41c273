#pragma once
// One display slot of the target panel: the item's icon, the number still needed, and
// a tick once the entry is done. A done slot also lights up behind a faded icon, so it
// tells itself apart by lightness, not by the tick's colour alone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ItemUIState : public engine::Component {
public:
    engine::Ref<engine::Object> checkedObject;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> lblNum;
    engine::Vec4 doneColor{0.86f, 0.97f, 0.9f, 1};
    float doneIconAlpha = 0.35f;

    template <class F>
    void fields(F& f) {
        f("checkedObject", checkedObject);
        f("icon", icon);
        f("lblNum", lblNum);
        f("doneColor", doneColor);
        f("doneIconAlpha", doneIconAlpha);
    }

    // Icon of `name` from the game manager's icon atlas; a single item shows no number.
    void Init(const std::string& name, int count);
    // The count left, or the tick when none is.
    void SetDone(int remaining);
};
