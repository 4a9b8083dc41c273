/*
 * Keeps two looping audio sources and cross-fades between them. On each update the world's scene
 * load count is compared with the last one seen; when it differs, the new scene's SceneMusic is
 * looked up, its clip is chosen and the other deck takes it over. The same update then moves both
 * gains toward their targets, so a switch only sets up the decks and the fade runs over the frames
 * that follow.
 */
#include "game/sound/MusicPlayer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

engine::Ref<MusicPlayer> MusicPlayer::Instance;

REGISTER_COMPONENT(MusicPlayer) {}

void MusicPlayer::awake() {
    // A second player removes its own object before making any decks, so the first one plays on
    // undisturbed.
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
    for (int i = 0; i < 2; ++i) {
        engine::Object& o = world().createObject(i == 0 ? "DeckA" : "DeckB", &object());
        auto* source = o.addComponent<engine::AudioSource>();
        source->setLoop(true);
        source->setVolume(0);
        source->setGroup(engine::AudioGroup::Music);
        decks_[size_t(i)] = source;
    }
}

void MusicPlayer::onDestroy() {
    // The duplicate destroyed in awake also comes through here and must not clear the live
    // player's pointer.
    if (Instance.get() == this) Instance.reset();
}

engine::AudioClipRef MusicPlayer::ClipForScene() const {
    if (!scene_) return theme;
    switch (scene_->musicLoop()) {
        case SceneMusic::Loop::Tension: return tension;
        case SceneMusic::Loop::Calm: return calm;
        case SceneMusic::Loop::Theme: break;
    }
    return theme;
}

engine::AudioClipRef MusicPlayer::Current() const {
    const auto& deck = decks_[size_t(live_)];
    return deck && deck->isPlaying() ? deck->clip() : nullptr;
}

float MusicPlayer::Level() const {
    // A song of the scene's own (the doll's) is its music: nothing plays over it.
    return scene_ && scene_->ownSongPlaying() ? 0.0f : 1.0f;
}

void MusicPlayer::Switch(engine::AudioClipRef clip) {
    const auto& live = decks_[size_t(live_)];
    // Two scenes in a row with the same loop keep it playing without a restart or a dip.
    if (live && live->clip() == clip && live->isPlaying()) return;
    // The decks swap even for a null clip: the old loop then fades out and nothing replaces it.
    live_ = 1 - live_;
    const auto& next = decks_[size_t(live_)];
    if (!next) return;
    next->setClip(clip);
    gain_[live_] = 0;
    next->setVolume(0);
    if (clip) next->play();
}

void MusicPlayer::update() {
    // Looked up once per scene: the kind of a scene does not change while it runs.
    if (world().sceneLoadCount() != sceneLoads_) {
        sceneLoads_ = world().sceneLoadCount();
        SceneMusic* said = world().findComponent<SceneMusic>();
        // SceneMusic has no life token of its own, so the cast crosses over to the component that
        // implements it.
        auto* owner = dynamic_cast<engine::Component*>(said);
        scene_ = owner ? engine::Ref<SceneMusic>(said, owner->lifeToken()) : nullptr;
        Switch(ClipForScene());
    }
    const float dt = deltaTime();
    // Between the doll's songs the heartbeat comes and goes quickly; across scenes the
    // loops blend slowly.
    const float liveTime = scene_ && scene_->hasOwnSong() ? duckTime : fadeTime;
    for (int i = 0; i < 2; ++i) {
        const auto& deck = decks_[size_t(i)];
        if (!deck) continue;
        const bool live = i == live_;
        const float want = live ? Level() : 0.0f;
        // The floor keeps a fade time of 0 from dividing by zero. With duckTime 0.25 and dt 1/60
        // the step is about 0.067, so a full fade takes about 15 frames.
        const float step = dt / std::max(live ? liveTime : fadeTime, 1e-3f);
        gain_[i] = gain_[i] < want ? std::min(want, gain_[i] + step) : std::max(want, gain_[i] - step);
        deck->setVolume(gain_[i] * volume);
        // Only the outgoing deck is stopped. The live one runs on at gain 0 under the scene's own
        // song and comes back in mid-loop.
        if (!live && gain_[i] <= 0 && deck->isPlaying()) deck->stop();
    }
}
