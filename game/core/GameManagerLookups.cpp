// The game manager's lookups of item art (sprites, hat templates, skin looks).
#include <string>

#include "engine/core/World.h"
#include "game/core/GameManager.h"

namespace {

// An unset atlas gives an empty sprite, so callers need no check of their own.
engine::ui::Sprite spriteIn(const engine::ui::SpriteAtlasRef& atlas, const std::string& name) {
    return atlas ? atlas->getSprite(name) : engine::ui::Sprite{};
}

// Compares addresses, so a hat and a skin with equal fields are still told apart.
bool holds(const std::shared_ptr<ListItemData>& list, const ItemData& item) {
    if (!list) return false;
    for (const auto& e : list->data)
        if (e.get() == &item) return true;
    return false;
}

// The object name a template's copies get: its root's name, through nested templates.
std::string templateObjectName(const engine::Content& content, std::string name) {
    // Follows "template" links until a root has a name of its own. The limit of 16 steps ends the
    // walk if templates refer to each other in a circle; that, a missing template or a nameless
    // root gives "Object".
    for (int depth = 0; depth < 16 && content.hasTemplate(name); ++depth) {
        const engine::Json& j = content.templateJson(name);
        if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
        if (!j.contains("template") || !j["template"].is_string()) break;
        name = j["template"].get<std::string>();
    }
    return "Object";
}

}  // namespace

engine::ui::Sprite GameManager::GetSprite(const std::string& name, TypeItemShop type) const {
    switch (type) {
        case TypeItemShop::Hat: return spriteIn(hatsSpriteAtlas, name);
        case TypeItemShop::Skin: return spriteIn(SkinsSpriteAtlas, name);
        default: return {};
    }
}

// The list that holds the record decides the atlas, and a record in neither list gets an empty
// sprite.
engine::ui::Sprite GameManager::GetSprite(const ItemData& item) const {
    if (holds(listSkin, item)) return spriteIn(SkinsSpriteAtlas, item.name);
    if (holds(listHat, item)) return spriteIn(hatsSpriteAtlas, item.name);
    return {};
}

engine::ui::Sprite GameManager::GetSpriteIconItem(const std::string& name) const {
    return spriteIn(iconItemSpriteAtlas, name);
}

std::shared_ptr<ItemData> GameManager::GetHatData(int id) const {
    if (!listHat) return nullptr;
    for (const auto& e : listHat->data)
        if (e && e->id == id) return e;
    return nullptr;
}

// Matches text, not numbers: id 7 finds a template named "7" but not "07".
engine::Prefab GameManager::GetHat(int id) const {
    const std::string wanted = std::to_string(id);
    if (!world().hasContent()) return {};
    for (const engine::Prefab& p : listHatsPrefabs)
        if (p && templateObjectName(world().content(), p.name) == wanted) return p;
    return {};
}

std::shared_ptr<engine::Material> GameManager::GetTexture(const std::string& name) const {
    for (const auto& m : listTextureSkin)
        if (m && m->name == name) return m;
    return nullptr;
}

// Without rootHats the hat stays under its present parent.
void GameManager::ReturnHat(engine::Object& hat) {
    if (rootHats) hat.setParent(rootHats.get(), true);
}
