#pragma once
// A sound clip held in memory as mono float samples. Clips come from the content's Ogg
// Vorbis files (stb's decoder, in both builds), WAV files (libsndfile), or are made in code.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // Reads a sound file; several channels are mixed down to one. Throws AudioError.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string name);
    // The most samples (over all channels) a file may decode to: a few minutes of stereo,
    // far above any clip we ship, so that a small file of silence cannot fill the memory.
    static constexpr size_t kMaxDecodedSamples = size_t(1) << 24;
    // Decodes Ogg Vorbis bytes held in memory. Throws AudioError saying what is wrong
    // (without a file name: `load` adds it).
    static std::shared_ptr<AudioClip> decodeOgg(std::string_view bytes, std::string name,
                                                size_t maxSamples = kMaxDecodedSamples);

    // The content path it was loaded from ("sounds/rope.ogg") or a name given in code.
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    long long frames() const { return static_cast<long long>(samples_.size()); }
    // Seconds at pitch 1.
    double length() const { return double(samples_.size()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Linear interpolation between samples; `frame` is a fractional sample index.
    float sampleAt(double frame, bool loop) const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// A clip field is written as its content path, e.g. "sounds/rope.ogg".
template <>
struct FieldCodec<AudioClipRef> {
    static Json save(const AudioClipRef& c, const SaveContext&) { return c ? Json(c->name()) : Json(nullptr); }
    static void load(AudioClipRef& c, const Json& j, LoadContext& ctx);
};

}  // namespace engine
