/*
 * Copies currentMoney from the GameManager into a text, once at start and then by polling, so code
 * that changes the balance need not notify the label.
 */
#include "game/screens/CurrentMoney.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(CurrentMoney) {}

void CurrentMoney::Show() {
    if (txtCurrentMoney && GameManager::Instance) txtCurrentMoney->setText(std::to_string(GameManager::Instance->currentMoney));
}

void CurrentMoney::start() { Show(); }

void CurrentMoney::update() {
    timeSinceLastCalled += deltaTime();
    // With frames of 0.04 s and a delay of 0.1 the third frame, at 0.12, refreshes; the excess is
    // dropped.
    if (timeSinceLastCalled > delay) {
        Show();
        timeSinceLastCalled = 0;
    }
}
