/*
 * Decodes a sound file into one mono sample array and reads it back at fractional positions for
 * the mixer. The field codec turns a content path in JSON into a clip by way of the Audio system's
 * cache, so fields naming the same path share one clip.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace engine {

// length() divides by the rate, so a rate of zero or less is replaced by 44100.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, std::string name) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!f) throw AudioError(file.string() + ": not a readable sound file (" + sf_strerror(nullptr) + ")");
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(f);
        throw AudioError(file.string() + ": sound file with no channels or no sample rate");
    }
    std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(f, interleaved.data(), info.frames);
    sf_close(f);
    // Sized by the frames actually decoded, which can be fewer than the header announced.
    std::vector<float> mono(static_cast<size_t>(got));
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0;
        // Frames are interleaved: in stereo, frame 3 is samples 6 and 7, and their average becomes
        // mono sample 3.
        for (int ch = 0; ch < info.channels; ++ch) sum += interleaved[size_t(i) * size_t(info.channels) + size_t(ch)];
        mono[size_t(i)] = sum / float(info.channels);
    }
    return std::make_shared<AudioClip>(std::move(name), info.samplerate, std::move(mono));
}

float AudioClip::sampleAt(double frame, bool loop) const {
    const long long n = frames();
    if (n == 0 || frame < 0) return 0;
    const double base = std::floor(frame);
    long long i0 = static_cast<long long>(base);
    if (i0 >= n) {
        if (!loop) return 0;
        i0 %= n;
    }
    long long i1 = i0 + 1;
    // The last sample blends towards the first when looping; otherwise it is held, which avoids
    // reading past the end.
    if (i1 >= n) i1 = loop ? 0 : i0;
    const float a = samples_[size_t(i0)];
    const float b = samples_[size_t(i1)];
    // Between samples 0.2 and 0.6, frame 10.25 gives 0.2 + 0.4 * 0.25 = 0.3.
    return a + (b - a) * float(frame - base);
}

void FieldCodec<AudioClipRef>::load(AudioClipRef& c, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        c.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("the path of a sound file in the content folder (e.g. \"sounds/rope.wav\")");
    if (!ctx.world) ctx.fail("a sound file, but there is no world to read it into");
    try {
        // Content and decoder errors are caught here so that they are reported through the load
        // context with the cause attached.
        c = ctx.world->system<Audio>().clip(j.get<std::string>());
    } catch (const std::exception& e) {
        ctx.fail(std::string("a readable sound file of the content (") + e.what() + ")");
    }
}

}  // namespace engine
