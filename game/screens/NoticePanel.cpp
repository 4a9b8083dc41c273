#include "game/screens/NoticePanel.h"

#include "engine/core/ComponentRegistry.h"

void NoticePanel::onEnable() { invoke(&NoticePanel::Deactive, 3.0f); }

// A hide left over from an earlier showing must not cut a later one short.
void NoticePanel::onDisable() { cancelInvoke(&NoticePanel::Deactive); }

void NoticePanel::Deactive() { object().setActive(false); }

REGISTER_COMPONENT(NoticePanel) { t.method("Deactive", &NoticePanel::Deactive); }
