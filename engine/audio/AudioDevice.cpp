/*
 * Streams 16-bit mono blocks through one OpenAL source using a fixed pool of buffers. queue()
 * takes a buffer from free_, fills it and hands it to the source; reclaim() brings played buffers
 * back and lowers the queued frame count. That count decides both when playback starts and when a
 * block is dropped, so it must change together with bufferFrames_.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr double kMaxLead = 0.25;  // seconds queued ahead of what is heard
constexpr double kStartLead = 0.05;  // queued before playing starts, so frames can jitter
constexpr int kBuffers = 32;
}  // namespace

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(int sampleRate) {
    if (isOpen()) return true;
    sampleRate_ = sampleRate;
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        Log::info("Audio: no sound device; playing silently");
        return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    // OpenAL calls act on the current context, so it must be made current before the source and
    // buffers are generated.
    if (!context_ || !alcMakeContextCurrent(context_)) {
        Log::info("Audio: the sound device gave no context; playing silently");
        close();
        return false;
    }
    // Clears any earlier error, so the check below reports only on the generation calls.
    alGetError();
    alGenSources(1, &source_);
    std::vector<ALuint> buffers(kBuffers);
    alGenBuffers(kBuffers, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        Log::info("Audio: the sound device refused its buffers; playing silently");
        close();
        return false;
    }
    free_.assign(buffers.begin(), buffers.end());
    if (const char* n = alcGetString(device_, ALC_DEVICE_SPECIFIER)) name_ = n;
    Log::debug("Audio: device " + name_);
    return true;
}

void AudioDevice::close() {
    // Also reached from a half-finished open(), hence the separate tests for context, source and
    // device.
    if (context_) {
        alcMakeContextCurrent(context_);
        if (source_) {
            alSourceStop(source_);
            // Detaches the buffers from the stopped source; OpenAL refuses to delete a buffer that
            // is still attached.
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
        }
        reclaim();
        if (!free_.empty()) alDeleteBuffers(ALsizei(free_.size()), free_.data());
        alcMakeContextCurrent(nullptr);
        // The context is released from use and destroyed before its device is closed, as OpenAL
        // requires.
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
    device_ = nullptr;
    context_ = nullptr;
    source_ = 0;
    free_.clear();
    bufferFrames_.clear();
    queuedFrames_ = 0;
}

void AudioDevice::reclaim() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        free_.push_back(b);
        if (!bufferFrames_.empty()) {
            // Buffers are unqueued in the order they were queued, so the front entry is the length
            // of the one just returned.
            queuedFrames_ -= bufferFrames_.front();
            bufferFrames_.erase(bufferFrames_.begin());
        }
    }
}

double AudioDevice::queuedSeconds() {
    if (!isOpen()) return 0;
    reclaim();
    return double(queuedFrames_) / sampleRate_;
}

void AudioDevice::queue(const float* samples, long long count) {
    if (!isOpen() || count <= 0) return;
    // queuedSeconds() reclaims first, so free_ is current when it is tested. The lead is checked
    // before adding: with 0.24 s queued a block is still accepted whole, with 0.26 s it is
    // dropped.
    if (queuedSeconds() > kMaxLead || free_.empty()) return;
    std::vector<int16_t> pcm(static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i)
        pcm[size_t(i)] = int16_t(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
    const ALuint b = free_.back();
    free_.pop_back();
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), sampleRate_);
    alSourceQueueBuffers(source_, 1, &b);
    bufferFrames_.push_back(count);
    queuedFrames_ += count;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // At 44100 Hz the start lead is 2205 frames, so with blocks of 1000 the third one starts
    // playback.
    if (state != AL_PLAYING && double(queuedFrames_) / sampleRate_ >= kStartLead) alSourcePlay(source_);
}

}  // namespace engine
