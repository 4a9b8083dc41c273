/*
 * Starts the first service found for the requested step and ignores any later match.
 */
#include "game/core/BootService.h"

#include "engine/core/World.h"

void BootService::start(const engine::World& world, Step step) {
    for (BootService* service : world.findComponents<BootService>())
        if (service->bootStep() == step) {
            service->startAtBoot();
            return;
        }
}
