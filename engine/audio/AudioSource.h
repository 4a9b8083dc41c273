#pragma once
// Plays one clip on its object. The play head follows game time and pitch, so
// isPlaying() is exact headless; the Audio system mixes what is heard.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    template <class F>
    void fields(F& f) {
        f("clip", clip_);
        f("volume", volume_);
        f("pitch", pitch_);
        f("loop", loop_);
        f("playOnAwake", playOnAwake_);
    }

    void onEnable() override;
    void onDisable() override;

    // From the beginning of the clip, also when already playing. Ignored on an
    // inactive object or without a clip.
    void play();
    void stop();
    bool isPlaying() const;

    const AudioClipRef& clip() const { return clip_; }
    // A new clip stops what was playing.
    void setClip(AudioClipRef clip);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    // Takes effect from now on; what has played so far stays played. Below 0 counts as 0.
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    AudioGroup group() const { return group_; }
    void setGroup(AudioGroup group);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Play head in seconds of the clip (at pitch 1) at game time `t`; wraps when looping.
    double positionAt(double t) const;
    // Whether the clip sounds at game time `t` (from the last Play until its end).
    bool playingAt(double t) const;

private:
    friend class Audio;
    void rebase();  // moves the anchor to now, keeping the play head where it is
    double now() const;

    AudioClipRef clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    AudioGroup group_ = AudioGroup::Effects;

    bool playing_ = false;
    double anchorTime_ = 0;  // game time of the last change of speed
    double anchorPos_ = 0;   // play head at anchorTime_, seconds of the clip
};

}  // namespace engine
