#pragma once
// The shop's preview character: it carries one model per skin, named like the skin,
// and shows one at a time, whichever skin the shop asks for; when it comes into view
// it shows the worn skin.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ItemData.h"

class PreviewModel : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> bodyRender;
    engine::Ref<engine::Object> posPet;
    engine::Ref<engine::Object> currentSkin;
    engine::Ref<engine::Object> currentPet;
    engine::Ref<engine::Object> hatRoot;
    engine::Ref<engine::Object> petRoot;
    std::vector<engine::Ref<engine::Object>> listSkins;

    template <class F>
    void fields(F& f) {
        f("bodyRender", bodyRender);
        f("posPet", posPet);
        f("currentSkin", currentSkin);
        f("currentPet", currentPet);
        f("hatRoot", hatRoot);
        f("petRoot", petRoot);
        f("listSkins", listSkins);
    }

    void onEnable() override { LoadCurrentLayout(); }

    void LoadSkin(const ItemData& skin);
    void LoadCurrentLayout();
};
