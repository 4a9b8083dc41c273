/*
 * Counts the ObjectDontDestroy components in the world on waking: a lone one persists, otherwise
 * its object is destroyed.
 */
#include "game/core/ObjectDontDestroy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

REGISTER_COMPONENT(ObjectDontDestroy) {}

void ObjectDontDestroy::awake() {
    const size_t marked = world().findComponents<ObjectDontDestroy>(true).size();
    if (marked < 2) world().dontDestroyOnLoad(object());
    else destroy(object());
}
