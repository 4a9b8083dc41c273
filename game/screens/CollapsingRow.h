#pragma once
// A panel with a row that may go for good (the rating prompt, hidden once the player
// has rated): while the row is hidden, the elements below it move up into its place
// and the panel is that much shorter, so no empty hole is left in it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/RectTransform.h"

class CollapsingRow : public engine::Component {
public:
    engine::Ref<engine::Object> row;
    std::vector<engine::Ref<engine::ui::RectTransform>> below;
    // Canvas units the panel loses without the row: its height and one gap.
    float height = 0;

    template <class F>
    void fields(F& f) {
        f("row", row);
        f("below", below);
        f("height", height);
    }

    void start() override;
    void lateUpdate() override;

private:
    float applied_ = 0;
};
