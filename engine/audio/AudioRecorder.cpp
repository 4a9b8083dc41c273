/*
 * Wraps a libsndfile handle that is open from construction until finish(). A null handle marks the
 * finished state, in which write() does nothing while the frame count stays readable.
 */
#include "engine/audio/AudioRecorder.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioRecorder::AudioRecorder(const std::filesystem::path& file, int sampleRate) : file_(file) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    sf_ = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!sf_) throw AudioError(file.string() + ": cannot write the audio file (" + sf_strerror(nullptr) + ")");
    sf_command(sf_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    // Mixes are clamped to [-1, 1]; scale so that full scale maps to 32767, not a wrap.
    sf_command(sf_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioRecorder::~AudioRecorder() { finish(); }

void AudioRecorder::write(const float* samples, long long count) {
    if (!sf_ || count <= 0) return;
    // Counts the frames the library reports as written, not those requested; in mono a frame is
    // one sample.
    written_ += sf_writef_float(sf_, samples, count);
}

void AudioRecorder::finish() {
    // Lets the destructor follow an explicit finish() without closing the handle twice.
    if (!sf_) return;
    sf_close(sf_);
    sf_ = nullptr;
}

}  // namespace engine
