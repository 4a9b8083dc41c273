/*
 * On each enable, asks the scene's HudLevel whether it opens on a crowd and only then overwrites
 * the rectangle's layout; otherwise the layout stays as it is.
 */
#include "game/level/RunnerPlace.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/level/HudLevel.h"

REGISTER_COMPONENT(RunnerPlace) {}

void RunnerPlace::onEnable() {
    const HudLevel* level = world().findComponent<HudLevel>();
    auto* rect = object().getComponent<engine::ui::RectTransform>();
    if (!level || !level->opensOnACrowd() || !rect) return;
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = anchoredPosition;
}
