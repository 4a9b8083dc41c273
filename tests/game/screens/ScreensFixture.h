#pragma once
// The result screens with what they lean on: a settings store in a fresh folder, the
// local ad client tuned for exact timing, and the long-lived managers on a persistent
// root (the game manager without its boot sequence). Controls are pressed by name,
// through the input system, as a player's taps reach them.
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/EventsLog.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/screens/NoticePanel.h"
#include "game/services/AdManager.h"
#include "game/services/FireBaseManager.h"
#include "support/TempDir.h"
#include "support/EngineWorld.h"
#include "support/ReliableAds.h"

struct ScreensFixture {
    testsupport::TempDir dir;
    testsupport::EngineWorld world{11, testsupport::shippedDeployment()};
    GameManager* game = nullptr;
    AdManager* ads = nullptr;
    engine::Object* notice = nullptr;

    ScreensFixture() {
        Constant::ApplyDeploymentSettings(world.system<engine::DeploymentSettings>());
        world.system<engine::SettingsStore>().open(dir.path());
        testsupport::reliableAds(network().tuning, 0.1, 0.2);
        engine::Object& root = world.createObject("DontDestroy");
        world.dontDestroyOnLoad(root);
        game = root.addComponent<GameManager>();
        // Its state is set by each test, not loaded by the boot sequence.
        game->setEnabled(false);
        ads = root.addComponent<AdManager>();
        root.addComponent<FireBaseManager>();
        notice = &world.createObject("NoticePanel", &root);
        notice->addComponent<NoticePanel>();
        notice->setActive(false);
        game->noticePanel = notice;
        game->currentMoney = 0;
        game->currentLevel = 1;
        game->currentRound = 0;
        game->currentMoneyPerLevel = 200;
        step();
    }

    engine::AdNetwork& network() { return world.system<engine::AdNetwork>(); }
    engine::EventsLog& events() { return world.system<engine::EventsLog>(); }
    engine::SettingsStore& store() { return world.system<engine::SettingsStore>(); }

    void step() { world.step(); }
    void run(double seconds) { world.run(seconds); }
    // Starts the ad client and waits until both full-screen kinds are loaded.
    void startAds() {
        ads->RequestAdsAtStartGame();
        run(0.5);
    }
    void open(const std::string& scene) {
        world.loadSceneNow(scene);
        step();
    }
    // A tap on a named control, applied at the next frame.
    void press(const std::string& control) {
        world.system<engine::Input>().click(control);
        step();
    }
    std::string text(const std::string& path) {
        engine::Object* o = world.find(path);
        auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    size_t count(const std::string& event, const std::string& adsType) {
        size_t n = 0;
        for (const auto& e : events().find("analytics", event))
            if (e["params"].value("Ads_Type", "") == adsType) ++n;
        return n;
    }
};
