#pragma once
// One target entry of a mission variant: which items count and how many are still needed.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/heist/MissionItem.h"

struct MissionItemData {
    int id = 0;
    std::string nameItem;
    int numNeed = 0;
    std::vector<engine::Ref<MissionItem>> listItem;

    template <class F>
    void fields(F& f) {
        f("id", id);
        f("nameItem", nameItem);
        f("numNeed", numNeed);
        f("listItem", listItem);
    }
};
