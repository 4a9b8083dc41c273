/*
 * Turns sound files into mono float samples and reads values between them for the mixer.
 * AudioClip::load picks the decoder by extension: Ogg bytes are read whole and go through
 * decodeOgg, the rest through libsndfile. Both paths bound the decoded size before mixDown
 * averages the channels. A clip field in saved data is loaded through the world's Audio system, so
 * fields naming the same path share one cached clip.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cmath>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/audio/OggHeaders.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

namespace engine {

// A rate of 0 or less becomes 44100, which keeps length() from dividing by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), samples_(std::move(samples)) {}

namespace {

// Needs at least one channel, which both decoders check first. Averaging rather than summing keeps
// the range: stereo 0.8 and 0.4 give 0.6. Samples left over from an incomplete last frame are
// dropped.
std::vector<float> mixDown(const std::vector<float>& interleaved, int channels) {
    std::vector<float> mono(interleaved.size() / size_t(channels));
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int ch = 0; ch < channels; ++ch) sum += interleaved[i * size_t(channels) + size_t(ch)];
        mono[i] = sum / float(channels);
    }
    return mono;
}

}  // namespace

// Ogg Vorbis through stb's decoder, the same in the desktop and the web build.
std::shared_ptr<AudioClip> AudioClip::decodeOgg(std::string_view bytes, std::string name, size_t maxSamples) {
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) throw AudioError("too large for an Ogg Vorbis file");
    // Has to come before the decoder opens the bytes, as it parses the same header. Data that does
    // not look like Vorbis passes here and gets the decoder's own error below.
    if (const std::string problem = checkOggComments(bytes); !problem.empty())
        throw AudioError("an Ogg Vorbis file with " + problem);
    // Every allocation of the decoder comes from one arena of ours: stb's decoder loses
    // some of its own mallocs when a damaged file stops it half-way, and a header cannot
    // ask for more than the arena's bound. Our clips need about 100 KiB.
    constexpr size_t kFirstArena = 256 * 1024;
    constexpr size_t kLargestArena = 16 * 1024 * 1024;
    // The open decoder lives inside this memory, so the arena must stay untouched until
    // stb_vorbis_close. Refilling it in the loop is fine because v is still null then.
    std::vector<double> arena;  // doubles: the decoder's blocks need 8-byte alignment
    stb_vorbis* v = nullptr;
    int error = 0;
    for (size_t bytesOfArena = kFirstArena;; bytesOfArena *= 2) {
        arena.assign(bytesOfArena / sizeof(double), 0.0);
        const stb_vorbis_alloc alloc{reinterpret_cast<char*>(arena.data()), int(bytesOfArena)};
        v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), &error,
                                   &alloc);
        // Only running out of arena is worth another try; other errors would come back the same.
        // Doubling from 256 KiB to 16 MiB makes at most seven tries.
        if (v || error != VORBIS_outofmem || bytesOfArena >= kLargestArena) break;
    }
    if (!v && error == VORBIS_outofmem)
        throw AudioError("an Ogg Vorbis file whose decoder needs more than " + std::to_string(kLargestArena >> 20) +
                         " MiB");
    if (!v) throw AudioError("not a readable Ogg Vorbis file (stb_vorbis error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.sample_rate < 1) {
        stb_vorbis_close(v);
        throw AudioError("sound file with no channels or no sample rate");
    }
    std::vector<float> interleaved;
    std::vector<float> chunk(4096 * size_t(info.channels));
    while (true) {
        // Takes the buffer size in floats but returns frames per channel: 1024 stereo frames fill
        // 2048 floats, hence the multiplications below. Zero means the end of the stream.
        const int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(), int(chunk.size()));
        if (frames <= 0) break;
        // Checked before the insert, so the vector never grows past maxSamples.
        if (interleaved.size() + size_t(frames) * size_t(info.channels) > maxSamples) {
            stb_vorbis_close(v);
            throw AudioError("decodes to more than " + std::to_string(maxSamples) + " samples");
        }
        interleaved.insert(interleaved.end(), chunk.begin(), chunk.begin() + long(frames) * info.channels);
    }
    stb_vorbis_close(v);
    return std::make_shared<AudioClip>(std::move(name), int(info.sample_rate), mixDown(interleaved, info.channels));
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, std::string name) {
    // The match is exact, so a file ending in ".OGG" goes to libsndfile instead.
    if (file.extension() == ".ogg") {
        std::string bytes;
        if (const std::string problem = readTextFile(file, bytes, kContentAssetLimit); !problem.empty())
            throw AudioError(file.string() + ": " + problem);
        try {
            return decodeOgg(bytes, std::move(name));
        } catch (const AudioError& e) {
            throw AudioError(file.string() + ": " + e.what());
        }
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!f) throw AudioError(file.string() + ": not a readable sound file (" + sf_strerror(nullptr) + ")");
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(f);
        throw AudioError(file.string() + ": sound file with no channels or no sample rate");
    }
    // Dividing the limit avoids an overflow in frames times channels; stereo may have up to
    // 8388608 frames.
    if (size_t(info.frames) > kMaxDecodedSamples / size_t(info.channels)) {
        sf_close(f);
        throw AudioError(file.string() + ": decodes to more than " + std::to_string(kMaxDecodedSamples) + " samples");
    }
    std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(f, interleaved.data(), info.frames);
    sf_close(f);
    // The header may promise more frames than could be read; the unread tail is cut off rather
    // than kept as silence.
    interleaved.resize(size_t(got) * size_t(info.channels));
    return std::make_shared<AudioClip>(std::move(name), info.samplerate, mixDown(interleaved, info.channels));
}

float AudioClip::sampleAt(double frame, bool loop) const {
    const long long n = frames();
    if (n == 0 || frame < 0) return 0;
    const double base = std::floor(frame);
    long long i0 = static_cast<long long>(base);
    if (i0 >= n) {
        if (!loop) return 0;
        // Only the index wraps; the fraction still comes from the unwrapped base. With 100 frames,
        // 250.5 reads halfway between samples 50 and 51.
        i0 %= n;
    }
    long long i1 = i0 + 1;
    // After the last sample a loop blends into the first one, while a single play holds the last
    // value.
    if (i1 >= n) i1 = loop ? 0 : i0;
    const float a = samples_[size_t(i0)];
    const float b = samples_[size_t(i1)];
    return a + (b - a) * float(frame - base);
}

void FieldCodec<AudioClipRef>::load(AudioClipRef& c, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        c.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("the path of a sound file in the content folder (e.g. \"sounds/rope.ogg\")");
    if (!ctx.world) ctx.fail("a sound file, but there is no world to read it into");
    try {
        // Assigned only once clip() has returned, so a failed read leaves the field's old clip in
        // place.
        c = ctx.world->system<Audio>().clip(j.get<std::string>());
    } catch (const std::exception& e) {
        ctx.fail(std::string("a readable sound file of the content (") + e.what() + ")");
    }
}

}  // namespace engine
