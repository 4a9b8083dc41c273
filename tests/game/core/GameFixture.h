#pragma once
// A world with content, a settings store in a fresh folder, and helpers to run frames.
#include <string>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"
#include "engine/store/SettingsStore.h"
#include "support/TempDir.h"
#include "support/EngineWorld.h"

struct GameFixture {
    testsupport::TempDir dir;
    testsupport::EngineWorld world{3, testsupport::shippedDeployment()};

    GameFixture() {
        store().open(dir.path());
    }

    engine::SettingsStore& store() { return world.system<engine::SettingsStore>(); }
    engine::EventsLog& events() { return world.system<engine::EventsLog>(); }

    void step() { world.step(); }
    void run(double seconds) { world.run(seconds); }
    // Runs frames until `scene` has started; false after `limit` seconds.
    bool runUntilScene(const std::string& scene, double limit = 10) {
        const double end = world.clock.time + limit;
        while (world.activeSceneName() != scene) {
            if (world.clock.time > end) return false;
            step();
        }
        return true;
    }
    // From the first scene of the build to the level scene.
    bool boot() {
        world.loadSceneNow(world.content().firstScene());
        return runUntilScene("Level_" + std::to_string(store().getInt("Level", 1)));
    }
};
