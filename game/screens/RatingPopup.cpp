/*
 * Takes a star rating, marks it in the store under "Rated" and hides the popup shortly after; a
 * later activation finds the key and hides at once.
 */
#include "game/screens/RatingPopup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/screens/OutsidePage.h"

REGISTER_COMPONENT(RatingPopup) {
    t.method("OnClickStar", &RatingPopup::OnClickStar);
    t.method("HidePopup", &RatingPopup::HidePopup);
}

void RatingPopup::onEnable() {
    if (world().system<engine::SettingsStore>().hasKey("Rated")) HidePopup();
}

void RatingPopup::OnClickStar(int count) {
    // Clamped to 0..stars.size(): with five stars, 7 lights five and -2 lights none. The max comes
    // before the cast because a negative int would turn into a huge size_t.
    const size_t lit = std::min(stars.size(), size_t(std::max(0, count)));
    for (size_t i = 0; i < lit; ++i)
        if (stars[i]) stars[i]->setActive(true);
    auto& store = world().system<engine::SettingsStore>();
    store.setString("Rated", "Rated");
    store.flush();
    if (imageRateMe) imageRateMe->object().setActive(false);
    if (imageThank) imageThank->object().setActive(true);
    if (count >= 4) OutsidePage::OpenStorePage(world());
    invoke(&RatingPopup::HidePopup, 0.5f);
}

void RatingPopup::HidePopup() {
    if (root) root->setActive(false);
}
