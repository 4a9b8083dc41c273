/*
 * Picks a skin name for a rival once at start, then switches both the living body's models and the
 * ragdoll's to it.
 */
#include "game/runner/RivalLook.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameManager.h"

REGISTER_COMPONENT(RivalLook) {}

std::string RivalLook::LookFor(size_t place, const std::vector<std::string>& skins, const std::string& worn) {
    std::vector<const std::string*> others;
    for (const std::string& s : skins)
        if (s != worn) others.push_back(&s);
    // With three skins left, places 0 to 4 give entries 0, 1, 2, 0, 1. The empty check also
    // prevents a modulo by zero.
    return others.empty() ? std::string() : *others[place % others.size()];
}

namespace {

void show(const std::vector<engine::Ref<engine::Object>>& models, const std::string& name) {
    for (const auto& m : models)
        if (m) m->setActive(m->name == name);
}

}  // namespace

void RivalLook::start() {
    std::vector<std::string> names;
    for (const auto& m : listSkins)
        if (m) names.push_back(m->name);
    const GameManager* gm = GameManager::Instance.get();
    // Without a manager or a current skin the name is empty, so no named skin is left out.
    const std::string worn = gm && gm->currentSkin ? gm->currentSkin->name : std::string();
    look_ = LookFor(object().siblingIndex(), names, worn);
    show(listSkins, look_);
    show(ragdollSkins, look_);
}
