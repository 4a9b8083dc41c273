/*
 * Turns the cause of the loss into a headline and a hint, and writes them into whichever of the
 * two labels are set, once, when the screen starts.
 */
#include "game/screens/LoseTitle.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(LoseTitle) {}

LoseTitle::Words LoseTitle::For(LoseCause cause) {
    switch (cause) {
        // Caught shares the closing return, which also answers a value outside the enum, so For
        // has words for every input.
        case LoseCause::Caught: break;
        case LoseCause::Shot: return {"SHOT!", "You moved on red. Freeze when the doll turns!"};
        case LoseCause::OutOfTime: return {"TIME'S UP!", "Run on every green to reach the line in time."};
        case LoseCause::Blast: return {"BOOM!", "Steer around the mines on the course."};
        case LoseCause::Saw: return {"SLICED!", "Keep clear of the spinning saws."};
    }
    return {"CAUGHT!", "So close. Give it another go!"};
}

void LoseTitle::start() {
    const LoseCause cause = GameManager::Instance ? GameManager::Instance->loseCause : LoseCause::Caught;
    const Words words = For(cause);
    if (title) title->setText(words.title);
    if (subtitle) subtitle->setText(words.subtitle);
}
