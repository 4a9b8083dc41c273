/*
 * Shows one target's progress: Init sets the icon and starting count, and SetDone then lowers the
 * number or marks the slot finished.
 */
#include "game/heist/ItemUIState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(ItemUIState) { t.method("SetDone", &ItemUIState::SetDone); }

void ItemUIState::Init(const std::string& name, int count) {
    if (icon) icon->sprite = GameManager::Instance ? GameManager::Instance->GetSpriteIconItem(name) : engine::ui::Sprite{};
    if (!lblNum) return;
    // A count of 1 hides the number, while 3 shows it.
    if (count < 2) {
        lblNum->setEnabled(false);
    } else {
        lblNum->setEnabled(true);
        lblNum->setText(std::to_string(count));
    }
}

void ItemUIState::SetDone(int remaining) {
    // Going from 3 down to 1 still shows 1 here, since only Init hides a single count.
    if (remaining > 0) {
        if (lblNum) lblNum->setText(std::to_string(remaining));
        return;
    }
    if (lblNum) lblNum->setEnabled(false);
    if (checkedObject) checkedObject->setActive(true);
    if (auto* slot = object().getComponent<engine::ui::Image>()) slot->color = doneColor;
    if (icon) icon->color.w = doneIconAlpha;
    engine::Log::debug("AAAAAAAAAAAA:" + (icon ? icon->sprite.name : std::string()));
}
