#pragma once
// The sound system of a world: the master volume, the clip cache, and a software mix
// of every playing source that follows game time. The mix goes to the sound device
// when one is open and to a WAV file while recording; headless runs need neither.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class World;
class AudioSource;

class Audio : public System {
public:
    static constexpr int kSampleRate = 44100;
    // The mix never goes above this (about -1 dBFS): louder moments are limited.
    static constexpr float kCeiling = 0.89f;
    static constexpr double kLimiterRelease = 0.25;  // seconds

    explicit Audio(World& world);
    ~Audio() override;

    // 0 silent to 1 full; applies to everything heard and recorded.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    // 0 to 1; a source's volume times its group's, before the master volume.
    float groupVolume(AudioGroup group) const { return groupVolume_[int(group)]; }
    void setGroupVolume(AudioGroup group, float volume);

    // A clip of the content by relative path ("sounds/rope.ogg"), read once.
    // Throws ContentError or AudioError naming the file.
    AudioClipRef clip(const std::string& contentPath);

    // Opens the sound card; false (with a notice) when there is none, and the game
    // goes on silently.
    bool openDevice();
    bool hasDevice() const { return device_.isOpen(); }

    // Writes the mix from now on to a WAV file (mono 44.1 kHz 16-bit) whose length
    // follows game time. Throws AudioError when the file cannot be created.
    void startRecording(const std::filesystem::path& file);
    // Mixes up to now and closes the file; also done when the world ends.
    void finishRecording();
    bool isRecording() const { return bool(recorder_); }

    // Brings the mix up to the present game time. Sources call it before any change,
    // so what played before the change keeps the old settings.
    void mixUntilNow();
    void afterUpdate() override { mixUntilNow(); }

    // Sources register while enabled.
    void add(AudioSource& source);
    void remove(AudioSource& source);
    std::vector<AudioSource*> sources() const;

private:
    void mixInto(std::vector<float>& out, long long firstFrame);
    void limit(std::vector<float>& out);

    World& world_;
    float masterVolume_ = 1;
    float groupVolume_[2] = {1, 1};
    float limiterGain_ = 1;
    std::map<std::string, AudioClipRef> clips_;
    std::vector<Ref<AudioSource>> sources_;
    long long mixedFrame_ = -1;  // output frames before this one are mixed
    AudioDevice device_;
    std::unique_ptr<AudioRecorder> recorder_;
    std::vector<float> buffer_;
};

}  // namespace engine
