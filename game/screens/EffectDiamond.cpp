/*
 * Starts the reward flight by activating the diamond objects, whose DiamondFly components do the
 * rest. SetOnCompleteJump gives each of them the same callback, which therefore runs once per
 * arrival: six diamonds with numPerDiamond at 10 make six calls of 10. It has to be set before the
 * first diamond lands, or that arrival goes unreported.
 */
#include "game/screens/EffectDiamond.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/screens/DiamondFly.h"

REGISTER_COMPONENT(EffectDiamond) {
    t.method("StartEffect", &EffectDiamond::StartEffect);
    t.method("ShowDiamondFly", &EffectDiamond::ShowDiamondFly);
}

void EffectDiamond::start() {
    // The count-up ends on the sixth arrival: any other number of diamonds never ends it.
    if (arrayDiamond.size() != 6)
        engine::Log::error("EffectDiamond on \"" + object().name + "\": the screen needs exactly 6 diamonds, it has " +
                           std::to_string(arrayDiamond.size()));
    for (size_t i = 0; i < arrayDiamond.size(); ++i)
        if (!arrayDiamond[i] || !arrayDiamond[i]->getComponent<DiamondFly>())
            engine::Log::error("EffectDiamond on \"" + object().name + "\": arrayDiamond[" + std::to_string(i) +
                               "] is not an object with a DiamondFly");
}

void EffectDiamond::StartEffect() { ShowDiamondFly(); }

void EffectDiamond::ShowDiamondFly() {
    if (textDiamond) textDiamond->setActive(false);
    for (auto& o : arrayDiamond) {
        if (!o) continue;
        // The share is set before activation because enabling the object starts its flight, and
        // the value is handed over on landing.
        if (auto* fly = o->getComponent<DiamondFly>()) fly->diamond = numPerDiamond;
        o->setActive(true);
    }
}

void EffectDiamond::SetOnCompleteJump(std::function<void(int)> callback) {
    for (auto& o : arrayDiamond)
        if (o)
            if (auto* fly = o->getComponent<DiamondFly>()) fly->OnCompleteJump = callback;
}
