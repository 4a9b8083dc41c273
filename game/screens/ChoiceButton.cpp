/*
 * Mirrors the win screen's isClicked flag, inverted, into its button's interactable state each
 * frame.
 */
#include "game/screens/ChoiceButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(ChoiceButton) {}

void ChoiceButton::update() {
    auto* button = object().getComponent<engine::ui::Button>();
    if (button && winScene) button->interactable = !winScene->isClicked;
}
