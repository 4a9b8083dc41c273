#include "engine/services/AdOverlay.h"

#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"

namespace engine {

Object& AdOverlay::openFullScreen(World& world, AdNetwork&) {
    Object& root = world.createObject(kObjectName);
    world.dontDestroyOnLoad(root);
    world.createObject(kCloseName, &root);
    return root;
}

Object& AdOverlay::openBanner(World& world, bool) {
    Object& root = world.createObject(kBannerName);
    world.dontDestroyOnLoad(root);
    return root;
}

void AdOverlay::update(Object&, AdNetwork&) {}

}  // namespace engine
