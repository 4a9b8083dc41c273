#pragma once
// The shop screen as the boot sequence sees it: it builds its cards at the boot's shop
// step. The shop answers it, so the game flow needs nothing of the shop.
class ShopCards {
public:
    virtual ~ShopCards() = default;
    // One card per skin of the saved list, built over the next frames.
    virtual void LoadItem() = 0;
};
