/*
 * Mixes sound lazily against game time: mixUntilNow turns the clock into a target output frame,
 * then mixInto and limit fill the stretch since mixedFrame_. Volume changes, opening the device
 * and starting or ending a recording first bring the mix up to now, so they take effect at the
 * present frame and not earlier. No play head is stored here; mixInto works it out from each
 * source's anchor.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

namespace engine {

Audio::Audio(World& world) : world_(world) {}

Audio::~Audio() { finishRecording(); }

void Audio::setMasterVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (v == masterVolume_) return;
    mixUntilNow();
    masterVolume_ = v;
}

void Audio::setGroupVolume(AudioGroup group, float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (v == groupVolume_[int(group)]) return;
    mixUntilNow();
    groupVolume_[int(group)] = v;
}

AudioClipRef Audio::clip(const std::string& contentPath) {
    if (auto it = clips_.find(contentPath); it != clips_.end()) return it->second;
    auto file = world_.content().resolve(contentPath);
    if (!file) throw ContentError("\"" + contentPath + "\" is outside the content folder");
    if (!std::filesystem::exists(*file))
        throw ContentError("no sound file \"" + contentPath + "\" in " + world_.content().root().string());
    if (const std::string problem = checkReadableFile(*file, kContentAssetLimit); !problem.empty())
        throw ContentError(file->string() + ": " + problem);
    AudioClipRef c = AudioClip::load(*file, contentPath);
    // Stored only after a successful load, so a path that failed is tried again next time.
    clips_[contentPath] = c;
    return c;
}

bool Audio::openDevice() {
    if (device_.isOpen()) return true;
    // With nothing listening this only moves mixedFrame_ to now, so the device is not handed time
    // from before it opened.
    mixUntilNow();
    return device_.open(kSampleRate);
}

void Audio::startRecording(const std::filesystem::path& file) {
    mixUntilNow();
    finishRecording();
    recorder_ = std::make_unique<AudioRecorder>(file, kSampleRate);
}

void Audio::finishRecording() {
    if (!recorder_) return;
    mixUntilNow();
    recorder_->finish();
    recorder_.reset();
}

void Audio::add(AudioSource& source) {
    // A source listed twice would be mixed twice; play() adds again after onEnable has.
    for (const auto& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(&source);
}

void Audio::remove(AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.get() == &source; });
}

std::vector<AudioSource*> Audio::sources() const {
    std::vector<AudioSource*> out;
    for (const auto& s : sources_)
        if (s) out.push_back(s.get());
    return out;
}

void Audio::mixUntilNow() {
    const long long target = std::llround(world_.clock.time * kSampleRate);
    // The first call, or a clock that has gone back, restarts at the present frame without mixing.
    // Otherwise a step of 1/60 s from 0.5 s mixes 735 frames, 22050 up to 22785.
    if (mixedFrame_ < 0 || target < mixedFrame_) mixedFrame_ = target;
    if (target == mixedFrame_) return;
    if (!recorder_ && !device_.isOpen()) {
        mixedFrame_ = target;
        return;
    }
    buffer_.assign(size_t(target - mixedFrame_), 0.0f);
    mixInto(buffer_, mixedFrame_);
    if (recorder_) recorder_->write(buffer_.data(), static_cast<long long>(buffer_.size()));
    device_.queue(buffer_.data(), static_cast<long long>(buffer_.size()));
    mixedFrame_ = target;
}

void Audio::mixInto(std::vector<float>& out, long long firstFrame) {
    const long long n = static_cast<long long>(out.size());
    for (const auto& ref : sources_) {
        const AudioSource* s = ref.get();
        if (!s || !s->playing_ || !s->clip_ || s->clip_->frames() == 0) continue;
        const AudioClip& c = *s->clip_;
        const double rate = c.sampleRate();
        const double frames = double(c.frames());
        const double pitch = std::max(0.0f, s->pitch_);
        const float gain = s->volume_ * groupVolume_[int(s->group_)];
        for (long long i = 0; i < n; ++i) {
            const double t = double(firstFrame + i) / kSampleRate;
            if (t < s->anchorTime_) continue;
            // One second after an anchor at position 0, pitch 1.5 and a 22050 Hz clip give f =
            // 33075.
            double f = (s->anchorPos_ + (t - s->anchorTime_) * pitch) * rate;
            if (s->loop_) {
                f = std::fmod(f, frames);
            } else if (f >= frames - 0.5) {
                // The same end test as AudioSource::playingAt. Pitch is at least 0 here, so f
                // cannot fall back and the later frames are past the end too.
                break;
            }
            out[size_t(i)] += c.sampleAt(f, s->loop_) * gain;
        }
    }
    limit(out);
}

void Audio::limit(std::vector<float>& out) {
    // A peak limiter rather than hard clipping: a loud pile-up of sounds is turned down
    // at once and comes back over a quarter of a second, so the mix never reaches full
    // scale and nothing crackles.
    const float release = float(1 - std::exp(-1.0 / (kLimiterRelease * kSampleRate)));
    for (float& v : out) {
        const float x = v * masterVolume_;
        const float a = std::abs(x);
        // The gain drops before this sample is scaled: x = 1.78 at gain 1 gives gain 0.5 and
        // output 0.89.
        if (a * limiterGain_ > kCeiling) limiterGain_ = kCeiling / a;
        v = x * limiterGain_;
        // Closes about 1/11025 of the gap to 1 per sample, so in quiet a gain of 0.5 is back near
        // 0.82 after 0.25 s.
        limiterGain_ += (1 - limiterGain_) * release;
    }
}

}  // namespace engine
