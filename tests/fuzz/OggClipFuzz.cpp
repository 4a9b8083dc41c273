// libFuzzer: the Ogg Vorbis reader of the content's sounds (stb's decoder). Damaged bytes
// are an AudioError or a clip within the decoding bound, never a crash or a read past
// the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A small bound keeps each input quick; the reading is the same as at the full one.
    constexpr size_t kBound = size_t(1) << 20;
    try {
        const engine::AudioClipRef clip =
            engine::AudioClip::decodeOgg(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", kBound);
        if (clip->sampleRate() < 1 || size_t(clip->frames()) > kBound) std::abort();
    } catch (const engine::AudioError&) {
    }
    return 0;
}
