#pragma once
// The level label: "关卡 " and the level counted across rounds (five levels a round).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

class lblDay : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;

    template <class F>
    void fields(F& f) {
        f("text", text);
    }

    void start() override;
};
