/*
 * Swaps the preview to the model named like a given skin, which LoadCurrentLayout takes from the
 * game manager.
 */
#include "game/shop/PreviewModel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(PreviewModel) { t.method("LoadCurrentLayout", &PreviewModel::LoadCurrentLayout); }

void PreviewModel::LoadSkin(const ItemData& skin) {
    // Hidden before the search, so a skin without a model of its name leaves currentSkin empty.
    if (currentSkin) currentSkin->setActive(false);
    engine::Log::debug(skin.name);
    currentSkin.reset();
    for (const auto& model : listSkins)
        if (model && model->name == skin.name) {
            currentSkin = model;
            model->setActive(true);
            return;
        }
}

void PreviewModel::LoadCurrentLayout() {
    if (GameManager::Instance && GameManager::Instance->currentSkin) LoadSkin(*GameManager::Instance->currentSkin);
}
