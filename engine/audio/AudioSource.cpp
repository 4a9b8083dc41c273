/*
 * Keeps the play head as an anchor, a game time and the clip position at that time, and computes
 * the position at other times from it instead of advancing it each frame. Setters that alter a
 * playing sound have Audio mix up to now before the new value is stored. Pitch and loop also shape
 * the position itself, so they move the anchor through rebase() first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

REGISTER_COMPONENT(AudioSource) {
    t.method("Play", &AudioSource::play);
    t.method("Stop", &AudioSource::stop);
}

double AudioSource::now() const { return world().clock.time; }

void AudioSource::onEnable() {
    world().system<Audio>().add(*this);
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    // Stops while still registered, so the last stretch up to now is mixed.
    stop();
    world().system<Audio>().remove(*this);
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    Audio& audio = world().system<Audio>();
    audio.mixUntilNow();
    audio.add(*this);
    playing_ = true;
    anchorTime_ = now();
    anchorPos_ = 0;
}

void AudioSource::stop() {
    if (!playing_) return;
    world().system<Audio>().mixUntilNow();
    playing_ = false;
}

bool AudioSource::isPlaying() const { return playingAt(now()); }

double AudioSource::positionAt(double t) const {
    if (!clip_) return 0;
    // Two seconds after an anchor at 1 with pitch 1.5 gives 4; looping a 3 s clip wraps that to 1.
    // Without looping the result runs on past the clip's end.
    double pos = anchorPos_ + std::max(0.0, t - anchorTime_) * double(std::max(0.0f, pitch_));
    if (loop_ && clip_->frames() > 0) pos = std::fmod(pos, clip_->length());
    return pos;
}

bool AudioSource::playingAt(double t) const {
    // playing_ stays true after a clip runs out, so it cannot answer this alone.
    if (!playing_ || !clip_) return false;
    if (loop_) return clip_->frames() > 0;
    // Done once the play head, rounded to the nearest sample, reaches the end.
    const double frame = (anchorPos_ + std::max(0.0, t - anchorTime_) * double(std::max(0.0f, pitch_))) * clip_->sampleRate();
    return frame < double(clip_->frames()) - 0.5;
}

void AudioSource::rebase() {
    if (!playing_) return;
    const double t = now();
    world().system<Audio>().mixUntilNow();
    // Uses the old anchorTime_, pitch_ and loop_, so all three must change after this.
    anchorPos_ = positionAt(t);
    anchorTime_ = t;
}

void AudioSource::setClip(AudioClipRef clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (v == volume_) return;
    if (playing_) world().system<Audio>().mixUntilNow();
    volume_ = v;
}

void AudioSource::setGroup(AudioGroup group) {
    if (group == group_) return;
    if (playing_) world().system<Audio>().mixUntilNow();
    group_ = group;
}

void AudioSource::setPitch(float pitch) {
    const float p = std::max(0.0f, pitch);
    if (p == pitch_) return;
    rebase();
    pitch_ = p;
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_) return;
    // A clip that has already ended does not start again by looping.
    if (playing_ && !playingAt(now())) playing_ = false;
    // While loop_ is still true this folds the head into the current pass, so turning looping off
    // plays just the rest of that pass.
    rebase();
    loop_ = loop;
}

}  // namespace engine
