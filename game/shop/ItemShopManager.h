#pragma once
// The shop screen: one card per hat and skin of the saved lists. Lives beneath the
// persistent root, so the cards built at boot serve every later scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ItemShopManager : public engine::Component {
public:
    static engine::Ref<ItemShopManager> Instance;

    template <class F>
    void fields(F&) {}

    void awake() override;

    // Builds the cards from the game manager's saved lists (called once at boot).
    void LoadItem();
};
