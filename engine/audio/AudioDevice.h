#pragma once
// The sound card, through OpenAL Soft: one streaming source fed with the software mix.
// Game time may run ahead of the wall clock (headless, or after a hitch); what would
// queue up beyond a short lead is dropped rather than waited for.
#include <string>
#include <vector>

#include <AL/alc.h>

namespace engine {

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False when no device can be opened; the game then plays silently.
    bool open(int sampleRate);
    void close();
    bool isOpen() const { return context_ != nullptr; }
    const std::string& deviceName() const { return name_; }

    void queue(const float* samples, long long count);
    // Seconds of sound queued and not yet heard.
    double queuedSeconds();

private:
    void reclaim();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    unsigned source_ = 0;
    std::vector<unsigned> free_;
    int sampleRate_ = 44100;
    long long queuedFrames_ = 0;
    std::vector<long long> bufferFrames_;  // frames per queued buffer, oldest first
    std::string name_;
};

}  // namespace engine
