#pragma once
// One cosmetic item (hat or skin). Records are shared, not copied: the saved list
// holds them and the worn-skin fields and shop cards point at the same record.
#include <string>

struct ItemData {
    int id = 0;
    std::string name;
    bool unlocked = false;
    int price = 0;
    int numAds = 0;         // advertisements still to watch before it unlocks
    int numAdsWatched = 0;
    int typeItem = 0;

    template <class F>
    void fields(F& f) {
        f("id", id);
        f("name", name);
        f("unlocked", unlocked);
        f("price", price);
        f("numAds", numAds);
        f("numAdsWatched", numAdsWatched);
        f("typeItem", typeItem);
    }
};
