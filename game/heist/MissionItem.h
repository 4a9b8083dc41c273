#pragma once
// The base of the objects a heist mission counts: a mission name matched against the
// target entries, and what the hand does with it once caught.
#include <string>

#include "engine/core/Component.h"
#include "game/core/TypeItem.h"

class MissionItem : public engine::Component {
public:
    int id = 0;
    std::string nameItem;
    TypeItem typeItem = TypeItem::Take;
    bool canBroken = false;

    template <class F>
    void fields(F& f) {
        f("id", id);
        f("nameItem", nameItem);
        f("typeItem", typeItem);
        f("canBroken", canBroken);
    }

    // The rope has caught the item. `anchor` is the catch point (the hand's Anchor);
    // `follow` says whether the drag model rides along with it.
    virtual void Taked(engine::Component* anchor, bool follow);
    // The item has arrived at the hand.
    virtual void DragDone();
};
