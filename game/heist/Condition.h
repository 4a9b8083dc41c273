#pragma once
// One mission variant of a heist level: its title and its open target entries.
#include <string>
#include <vector>

#include "game/heist/MissionItemData.h"

struct Condition {
    std::string nameCondition;
    std::vector<MissionItemData> listTargetItem;

    template <class F>
    void fields(F& f) {
        f("nameCondition", nameCondition);
        f("listTargetItem", listTargetItem);
    }
};
