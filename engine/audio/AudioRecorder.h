#pragma once
// Writes mono float samples to a 16-bit WAV file as they come. The header is kept up
// to date, so the file stays readable even if the game stops before finish().
#include <filesystem>
#include <string>

#include <sndfile.h>

namespace engine {

class AudioRecorder {
public:
    // Throws AudioError when the file cannot be created.
    AudioRecorder(const std::filesystem::path& file, int sampleRate);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    void write(const float* samples, long long count);
    void finish();
    long long framesWritten() const { return written_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    SNDFILE* sf_ = nullptr;
    long long written_ = 0;
};

}  // namespace engine
