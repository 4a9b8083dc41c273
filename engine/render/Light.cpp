/*
 * Keeps enabled lights listed in the world's RenderRegistry and takes the first listed as the main
 * one.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

REGISTER_COMPONENT(Light) {}

Light::~Light() { Light::onDisable(); }

void Light::onEnable() { world().system<RenderRegistry>().lights.add(this); }

void Light::onDisable() {
    if (auto* r = world().findSystem<RenderRegistry>()) r->lights.remove(this);
}

// Null when there is no registry or no listed light, so callers need a fallback.
Light* Light::main(const World& world) {
    auto* r = world.findSystem<RenderRegistry>();
    return r && r->lights.size() > 0 ? *r->lights.begin() : nullptr;
}

}  // namespace engine
