/*
 * Starts a bar animation and a loading sequence side by side. The sequence waits while the
 * settings store's file is held elsewhere, then loads the splash scene; PlayWithoutSaving ends
 * that wait from outside.
 */
#include "game/core/Splash_1.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/core/tween/Tweens.h"
#include "engine/store/SettingsStore.h"

REGISTER_COMPONENT(Splash_1) { t.method("PlayWithoutSaving", &Splash_1::PlayWithoutSaving); }

void Splash_1::start() {
    // The bar is driven by this tween alone, not by the load's real progress.
    world().tweens.value(&object(), 0.0f, 0.3f, 2.0f, [this](float v) {
        if (slider) slider->setValue(v);
    });
    if (playWithoutSaving) playWithoutSaving->setActive(false);
    startSequence(LoadSplash());
}

void Splash_1::PlayWithoutSaving() { world().system<engine::SettingsStore>().stopWaiting(); }

void Splash_1::showWait(bool waiting, const std::string& text) {
    if (message) message->setText(text);
    if (playWithoutSaving) playWithoutSaving->setActive(waiting);
}

engine::Sequence Splash_1::LoadSplash() {
    co_await engine::nextFrame();
    // The store tries the file again every frame.
    const auto& store = world().system<engine::SettingsStore>();
    if (store.waitingForFile()) {
        // Kept so that the message line gets its earlier text back after the wait.
        const std::string loading = message ? message->text : std::string();
        showWait(true, kWaitingText);
        while (store.waitingForFile()) co_await engine::nextFrame();
        showWait(false, loading);
    }
    auto load = world().loadSceneAsync("Splash");
    while (!load->isDone) co_await engine::nextFrame();
}
