#pragma once
// A catalogue or a saved list of items, stored as the JSON text
//   {"data":[{"id":-1,"name":"Default","unlocked":true,"price":0,"numAds":0,"numAdsWatched":0,"typeItem":1}]}
// written without white space, members in this order; read in any order, unknown
// members ignored, absent ones left at their defaults.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ItemData.h"

struct ListItemData {
    std::vector<std::shared_ptr<ItemData>> data;

    template <class F>
    void fields(F& f) {
        f("data", data);
    }

    std::string ToJson() const;
    // Throws engine::RecordError when the text is not such a list.
    static std::shared_ptr<ListItemData> FromJson(std::string_view text);
    // A list of fresh records with the same values.
    ListItemData Copy() const;
};
