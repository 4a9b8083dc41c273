/*
 * Both catch hooks have empty bodies, so a subclass overrides only what it needs.
 */
#include "game/heist/MissionItem.h"

#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(MissionItem) { t.method("DragDone", &MissionItem::DragDone); }

void MissionItem::Taked(engine::Component*, bool) {}

void MissionItem::DragDone() {}
