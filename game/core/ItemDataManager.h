#pragma once
// The built-in catalogues of hats and skins, merged into the saved lists at every load.
// Both catalogues are text assets in the saved lists' JSON form; they are checked when
// the scene is built, so a bad catalogue stops the game with a content error naming
// the file instead of reaching the player's saved lists.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/core/ListItemData.h"

class ItemDataManager : public engine::Component {
public:
    static engine::Ref<ItemDataManager> Instance;

    engine::TextAsset hatData;
    engine::TextAsset skinData;
    ListItemData listHat;
    ListItemData listSkin;

    template <class F>
    void fields(F& f) {
        f("hatData", hatData);
        f("skinData", skinData);
        f("listHat", listHat);
        f("listSkin", listSkin);
    }

    void awake() override;

    // Parses the skin catalogue and loads the saved state (GameManager::LoadData).
    void LoadData();

    // Parses a catalogue text; throws engine::ContentError naming `file` and the problem.
    // A skin catalogue must hold the entry with id -1, the look when no skin is chosen.
    static ListItemData ParseCatalogue(const std::string& text, const std::string& file, bool isSkinCatalogue);
};
