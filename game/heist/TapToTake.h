#pragma once
// A button that takes one mission item at a tap: the item goes and the mission counts
// it. Lets a level be played before the hand can throw for it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/heist/MissionItem.h"

class TapToTake : public engine::Component {
public:
    engine::Ref<MissionItem> item;

    template <class F>
    void fields(F& f) {
        f("item", item);
    }

    void OnClickTake();
};
