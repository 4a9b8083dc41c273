/*
 * Registers the light component and picks the first enabled light in the order findComponents
 * gives, or null when none is enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

REGISTER_COMPONENT(Light) {}

Light* Light::main(const World& world) {
    for (Light* l : world.findComponents<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace engine
