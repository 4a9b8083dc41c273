/*
 * Plays short effects on a fixed set of audio sources made in awake. Game code calls the static
 * Play, which passes the request to the live board; PlayClip then loads the clip, drops a repeat
 * within the same frame and chooses a source. While it lives, the board also holds the UI's press
 * callback.
 */
#include "game/sound/SoundBoard.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

engine::Ref<SoundBoard> SoundBoard::Instance;

REGISTER_COMPONENT(SoundBoard) {}

void SoundBoard::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
    for (int i = 0; i < voices; ++i) {
        engine::Object& o = world().createObject("Voice" + std::to_string(i), &object());
        voices_.push_back({engine::Ref<engine::AudioSource>(o.addComponent<engine::AudioSource>()), -1});
    }
    // The callback looks the board up at each press instead of capturing this, so it holds no
    // pointer that could outlive the board.
    world().system<engine::ui::UiSystem>().onPress = [] {
        if (Instance) Instance->PlayClip(Instance->clickClip);
    };
}

void SoundBoard::onDestroy() {
    // A duplicate removed in awake must leave the live board's pointer and press callback alone.
    if (Instance.get() != this) return;
    Instance.reset();
    if (auto* ui = world().findSystem<engine::ui::UiSystem>()) ui->onPress = nullptr;
}

void SoundBoard::Play(const std::string& clip, float volume) {
    if (Instance) Instance->PlayClip(clip, volume);
}

void SoundBoard::PlayClip(const std::string& clip, float volume) {
    if (clip.empty() || voices_.empty()) return;
    engine::AudioClipRef c;
    try {
        c = world().system<engine::Audio>().clip(clip);
    } catch (const std::exception& e) {
        // A missing effect is no reason to stop the game.
        engine::Log::error(std::string("SoundBoard: ") + e.what());
        return;
    }
    // The clock value stands for the frame: an equal startedAt means the voice was started in this
    // one.
    const double now = world().clock.time;
    for (const Voice& v : voices_)
        if (v.source && v.startedAt == now && v.source->clip() == c) return;
    Voice* pick = nullptr;
    for (Voice& v : voices_) {
        if (!v.source) continue;
        if (!v.source->isPlaying()) {
            pick = &v;
            break;
        }
        // With all voices busy and starts at 1.0, 1.2 and 0.9, the third is cut off and reused.
        if (!pick || v.startedAt < pick->startedAt) pick = &v;
    }
    if (!pick) return;
    pick->source->setClip(c);
    pick->source->setVolume(volume);
    pick->source->play();
    pick->startedAt = now;
}
