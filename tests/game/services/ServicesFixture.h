#pragma once
// A world with the shipped deployment settings, an ad manager, an analytics wrapper
// and a (dormant) game manager with its notice panel on one long-lived object, and
// the local clients tuned for exact timing.
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/screens/NoticePanel.h"
#include "game/services/AdManager.h"
#include "game/services/FireBaseManager.h"
#include "support/EngineWorld.h"
#include "support/ReliableAds.h"

struct ServicesFixture {
    testsupport::EngineWorld world{7, testsupport::shippedDeployment()};
    AdManager* ads = nullptr;
    FireBaseManager* analytics = nullptr;
    engine::Object* notice = nullptr;
    GameManager* game = nullptr;

    ServicesFixture() {
        Constant::ApplyDeploymentSettings(world.system<engine::DeploymentSettings>());
        testsupport::reliableAds(network().tuning, 0.5, 1.0);
        engine::Object& root = world.createObject("Services");
        world.dontDestroyOnLoad(root);
        ads = root.addComponent<AdManager>();
        analytics = root.addComponent<FireBaseManager>();
        notice = &world.createObject("NoticePanel", &root);
        notice->addComponent<NoticePanel>();
        notice->setActive(false);
        // Only its notice panel is needed here, not its boot sequence.
        game = root.addComponent<GameManager>();
        game->setEnabled(false);
        game->noticePanel = notice;
        step();
    }

    engine::AdNetwork& network() { return world.system<engine::AdNetwork>(); }
    engine::EventsLog& events() { return world.system<engine::EventsLog>(); }
    engine::SettingsStore& store() { return world.system<engine::SettingsStore>(); }
    const engine::DeploymentSettings& deployment() { return world.system<engine::DeploymentSettings>(); }

    void step() { world.step(); }
    void run(double seconds) { world.run(seconds); }
    // Starts the ad manager and waits until both full-screen kinds are loaded.
    void startAds() {
        ads->RequestAdsAtStartGame();
        run(2.0);
    }
    size_t count(const std::string& client, const std::string& event) { return events().find(client, event).size(); }
    std::vector<double> times(const std::string& client, const std::string& event) {
        std::vector<double> out;
        for (const auto& e : events().find(client, event)) out.push_back(e["t"].get<double>());
        return out;
    }
};
