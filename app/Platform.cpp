#include "app/Platform.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

namespace app {

Platform::Platform(engine::World& world, const Options& options, const std::filesystem::path& dataDir)
    : world_(world), options_(options) {
    auto& store = world.system<engine::SettingsStore>();
    if (!store.open(dataDir)) engine::Log::error("settings store: \"" + dataDir.string() + "\" cannot hold a store");
    world.addStateSection("prefs", [&store] { return store.dump(); });

    auto& audio = world.system<engine::Audio>();
    if (!options.headless) audio.openDevice();
    if (!options.audioOut.empty()) {
        try {
            audio.startRecording(options.audioOut);
        } catch (const std::exception& e) {
            throw std::invalid_argument(std::string("--audio-out: ") + e.what());
        }
    }
}

Platform::~Platform() = default;

void Platform::beforeFrame(bool) {}
void Platform::afterFrame() {}
bool Platform::screenshot(const std::string&) { return false; }

void Platform::finish() {
    if (auto* audio = world_.findSystem<engine::Audio>()) audio->finishRecording();
}

}  // namespace app
