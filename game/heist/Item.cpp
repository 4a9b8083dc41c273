/*
 * Swaps an item's in-place model for its drag model when it is taken, and sets off whatever the
 * scene has tied to that moment. Taked shows the drag model, then DragDone hides it at once or
 * FadeOutObject turns it transparent.
 */
#include "game/heist/Item.h"

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/heist/CharacterControl.h"

REGISTER_COMPONENT(Item) {
    t.method("DragDone", &Item::DragDone);
    t.method("FadeOutObject", &Item::FadeOutObject);
}

void Item::onEnable() {
    if (itemRender) itemRender->setActive(true);
}

void Item::onCollisionEnter(engine::Collision& collision) {
    if (soundrop && collision.object && collision.object->getComponent<CharacterControl>()) soundrop->play();
}

void Item::Taked(engine::Component* anchor, bool follow) {
    if (handSlap) handSlap->Slap();
    // Without follow the drag model keeps its parent and is merely shown where it stands.
    if (follow && anchor && itemDrag) itemDrag->setParent(&anchor->object(), true);
    if (itemRender) itemRender->setActive(false);
    if (itemDrag) itemDrag->setActive(true);
    if (censorObj) censorObj->setActive(true);
    if (isLastItem && charAnimator) charAnimator->setTrigger("Empty");
    if (nextItem) nextItem->setActive(true);
}

void Item::DragDone() {
    if (itemRender) itemRender->setActive(false);
    if (itemDrag) itemDrag->setActive(false);
}

void Item::FadeOutObject() {
    if (!itemDrag || !GameManager::Instance || !GameManager::Instance->matTranparent) return;
    // Fading a copy leaves the shared material's alpha untouched for whatever else uses it.
    auto material = GameManager::Instance->matTranparent->copy();
    const engine::Vec4 c = material->color();
    // A drag model assembled from parts fades as one.
    std::vector<engine::MeshRenderer*> renderers;
    itemDrag->getComponentsInChildren(renderers, true);
    // The tween outlives this call and a renderer may be destroyed meanwhile, so it keeps Refs and
    // tests each one.
    std::vector<engine::Ref<engine::MeshRenderer>> targets(renderers.begin(), renderers.end());
    // Only alpha changes, from 1 to 0; the drag model is still active when the fade ends.
    world().tweens.value(itemDrag.get(), 1, 0, kFadeTime, [material, c, targets](float v) {
        material->setColor(engine::Material::kColor, {c.x, c.y, c.z, v});
        for (const auto& r : targets)
            if (r) r->setSharedMaterial(material);
    });
}
