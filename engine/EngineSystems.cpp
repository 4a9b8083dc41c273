#include "engine/EngineSystems.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Vibration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/UiLayer.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/AppOpenAdClient.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/Browser.h"
#include "engine/services/EventsLog.h"
#include "engine/services/WallClock.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void installEngineSystems(World& world, DeploymentSettings deployment) {
    // Services the others read, in the frame or as they are made.
    world.installSystem(std::make_unique<DeploymentSettings>(std::move(deployment)));
    world.install<WallClock>();
    world.install<SettingsStore>();
    world.install<EventsLog>();
    world.install<Screen>();
    // 1. Input: the pointer's queue, then the UI's routing of what it brought.
    world.install<Input>();
    world.install<UiLayer>();
    world.install<ui::UiSystem>();
    world.install<Vibration>();
    // 2. Fixed physics steps.
    world.install<PhysicsWorld>();
    // After the every-frame hooks: animation first, so that the sounds its events start
    // are in this frame's mix; then the outside clients' due answers.
    world.install<AnimatorSystem>();
    world.install<Audio>();
    world.install<AttributionClient>();
    world.install<AppOpenAdClient>();
    world.install<AdNetwork>();
    world.install<AnalyticsClient>();
    // 7. Render.
    world.install<RenderRegistry>();
    world.install<MaterialLibrary>();
    world.install<Renderer>();
    // 8. End of frame.
    world.install<Browser>();
}

}  // namespace engine
