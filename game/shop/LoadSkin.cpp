/*
 * Hides the model shown before and shows the one in listSkins whose object name equals the worn
 * skin's name.
 */
#include "game/shop/LoadSkin.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(LoadSkin) { t.method("LoadCurrentSkin", &LoadSkin::LoadCurrentSkin); }

void LoadSkin::LoadCurrentSkin() {
    if (currentSkin) currentSkin->setActive(false);
    currentSkin.reset();
    // With no worn skin, or no model of that name, currentSkin stays empty.
    if (!GameManager::Instance || !GameManager::Instance->currentSkin) return;
    const std::string& worn = GameManager::Instance->currentSkin->name;
    for (const auto& model : listSkins)
        if (model && model->name == worn) {
            currentSkin = model;
            model->setActive(true);
            return;
        }
}
