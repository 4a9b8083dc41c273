/*
 * Opens the store page and stores the "Rated" key, whether or not a page could be opened;
 * RatingPopup hides itself once that key exists.
 */
#include "game/screens/RateButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/screens/OutsidePage.h"

REGISTER_COMPONENT(RateButton) { t.method("OnClick", &RateButton::OnClick); }

void RateButton::OnClick() {
    OutsidePage::OpenStorePage(world());
    auto& store = world().system<engine::SettingsStore>();
    store.setString("Rated", "Rated");
    store.flush();
}
