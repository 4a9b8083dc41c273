#include "game/shop/ItemShopManager.h"

#include "engine/core/ComponentRegistry.h"

engine::Ref<ItemShopManager> ItemShopManager::Instance;

REGISTER_COMPONENT(ItemShopManager) { t.method("LoadItem", &ItemShopManager::LoadItem); }

void ItemShopManager::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
}

void ItemShopManager::LoadItem() {
    // The screen has no cards yet; they come with the shop screen itself.
}
